// ObstacleController: the motion of a hazard on the path (hook, shark, bomb, buzzsaw). On its
// first frame it starts endless tweens: an optional to-and-fro slide for any kind, a hook's swing
// between two orientations, a shark's patrol that turns its body about at each end. Every frame
// it spins a hook's hook part or a buzzsaw itself. It has no contact handling: the mermaid knows
// a hazard by the "Obstacle" tag on its colliders and handles the hit herself.
//   { "type": "ObstacleController", "obstacleType": "Hook", "rotateFrom": [0, 0, -30], "rotateTo": [0, 0, 30],
//     "EaseType": "InOutSine", "graplingHook": "Hook/Line/Hook" }
// In content the field `type` is written "obstacleType", since "type" names the component kind.
// Depends on: core, content (Reflect), tween.
#pragma once
#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/tween/Ease.h"

namespace tt {

// Which behaviour a hazard has.
enum class ObstacleType : int32_t {
    Hook = 0,     // swings between two orientations; its hook part spins about its own y axis
    Shark = 1,    // patrols to and fro in world space and turns about at each end
    Bomb = 2,     // no motion of its own
    Buzzsaw = 3,  // spins about its own z axis
};
template <> struct EnumNames<ObstacleType> {
    static constexpr std::array names{"Hook", "Shark", "Bomb", "Buzzsaw"};
};

class ObstacleController : public Component {
public:
    static constexpr float kSpinDegreesPerSecond = 270.0f;  // hook part and buzzsaw blade
    static constexpr float kSharkTurnSeconds = 0.2f;        // how long a shark takes to turn about

    ObstacleType type = ObstacleType::Hook;  // which behaviour the hazard has
    bool isMoving = false;                   // adds the local to-and-fro slide, whatever the type
    glm::vec3 movingEndValue{0.0f};          // one leg of the slide (parent space) or of the shark's patrol (world space)
    float movingDuration = 2.0f;             // seconds of one leg of the slide and of the patrol
    glm::vec3 rotateFrom{0.0f};              // a hook's absolute orientation at one end of its swing (Euler degrees)
    glm::vec3 rotateTo{0.0f};                // a hook's orientation at the other end
    float tweenDuration = 1.0f;              // seconds of one leg of a hook's swing
    Ease EaseType = Ease::Linear;            // easing of a hook's swing only
    Handle<GameObject> graplingHook;         // the hook part that spins (a child of the hook)

    static void Reflect(Fields<ObstacleController>& f);

    void Start() override;
    void Update() override;
};

}  // namespace tt
