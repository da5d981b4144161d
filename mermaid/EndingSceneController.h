// EndingSceneController: the staircase of finish steps below the rock where the mermaid sits,
// with its three swinging spotlights and the seat (`sittingPoint`) she moves to on arrival.
// When the measurement starts it labels each step with the pearls it pays; from then on, every
// frame after all updates, it finds the lowest step the hanging tail reaches, highlights it and
// gives its index to the run as the reward multiplier.
//   EndingSceneController::Instance->Activate();  EndingSceneController::Instance->TurnOffLights();
// A step is a child of `finishSteps` (index = sibling position, step 0 at the top) with a
// MeshRenderer; every step but step 0 has a WorldLabel among its children.
// Depends on: core, content, render (MeshRenderer, Material), ui (WorldLabel), tween;
// the run of LevelManager (its phase, its multiplier), MermaidController by Instance.
#pragma once
#include <vector>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace tt {

class EndingSceneController : public Component {
public:
    static inline Handle<EndingSceneController> Instance;  // the first live staircase

    Handle<GameObject> finishSteps;     // parent of the steps, top step first
    Handle<GameObject> sittingPoint;    // the seat on the rock
    Handle<GameObject> finishLight1;    // first spotlight, swinging until the measurement
    Handle<GameObject> finishLight2;    // second spotlight, swinging against the first
    Handle<GameObject> finishLight3;    // third spotlight, with a wider, slower swing
    bool isActive = false;              // measuring
    int rewardMultiplier = 1;           // index of the lowest step reached so far
    MaterialPtr activeStepMaterial;     // the look of the reached step
    std::vector<MaterialPtr> originMaterials;  // each step's own material by index, taken by Activate

    // Starts the measurement and labels the steps with their rewards.
    void Activate();
    // Makes the three light objects inactive.
    void TurnOffLights();

    static void Reflect(Fields<EndingSceneController>& f);
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Measure();
};

}  // namespace tt
