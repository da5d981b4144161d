// ObstacleWithHealth: a breakable obstacle on the path (a fish net) that the mermaid pushes
// through. It shows its health on a label floating in the world, moves its parts through three
// colour stages as the health falls (stage materials, assigned to every child after the first),
// lets its cloth net drape over the mermaid's body, and sets off its wear and destruction
// feedback by telling the run (Run::WearObstacle, Run::SmashObstacle), which the
// effects and the HUD listen to. It has no contact handling: its colliders carry the tag
// "ObstacleWithHealth" and the mermaid calls ReduceHealth on every step she pushes and
// DestroyMe when the health has run out (or at first touch in rush mode).
//   net->ReduceHealth(pushPower * pushSpeed * Time::fixedDeltaTime);
//   if (net->health <= 0) net->DestroyMe();
// An obstacle is destroyed once: DestroyMe after the first call does nothing, so an obstacle
// reached twice before the end of the frame (two physics steps, several tagged colliders)
// gives its feedback once.
// Depends on: core, content (Reflect), physics (Cloth, CapsuleCollider), render (MeshRenderer,
// Material), ui (WorldLabel); game (the run); MermaidController by its Instance.
#pragma once
#include <string>
#include <vector>

#include "platform/content/Reflect.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/physics/Cloth.h"
#include "platform/render/Material.h"
#include "platform/ui/WorldLabel.h"

namespace tt {

class ObstacleWithHealth : public Component {
public:
    // The pale cords of a net, opaque: what the destroyed effect is tinted with unless authored.
    static constexpr Color kNetColor{0xF2 / 255.0f, 0xE3 / 255.0f, 0xB8 / 255.0f, 1.0f};

    float health = 100.0f;               // remaining health; never below 0 once reduced
    Handle<WorldLabel> healthLabel;      // shows the health over the obstacle
    Handle<Cloth> fishNet;               // the net's cloth simulation; may be empty
    std::vector<MaterialPtr> materials;  // stage materials: 0 for health 20 or more, 1 below 20, 2 below 6
    Color currentColor = kNetColor;      // reported by GetColor; tints the destroyed effect, so it must be visible
    float tempH = 0.0f;                  // damage carried toward the next impact report (one per whole point)
    int healthStage = 3;                 // colour stage applied: 3 none yet, 2 material 0, 1 material 1, 0 material 2

    static void Reflect(Fields<ObstacleWithHealth>& f);

    // Takes damage; reports an impact each time the carried damage reaches a whole point.
    void ReduceHealth(float value);
    // Destroys the obstacle with its feedback, once.
    void DestroyMe();
    // DestroyMe has run: the obstacle goes at the end of this frame and takes no more pushes.
    bool isDestroyed() const { return _isDestroyed; }
    Color GetColor() const { return currentColor; }
    // Switches the cloth on (for events authored in level templates).
    void EnableCloth();

    void Start() override;
    void Update() override;

private:
    void ShowHealth(const std::string& text);
    void PreColorChange();
    void ChangeColor(int index);

    bool _isDestroyed = false;  // DestroyMe has run; later calls do nothing
};

}  // namespace tt
