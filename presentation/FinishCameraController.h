// FinishCameraController: the second camera, used for the finish. From its first frame on it
// keeps the displacement it then had from the mermaid's finish target (it moves, it never
// turns), and it fires the confetti when the level is won.
//   if (FinishCameraController* cam = FinishCameraController::Instance.Get()) cam->PlayConfetti();
// Its creation and first frame come when its object is first active; the mermaid must exist by
// then.
// Depends on: core, content; MermaidController by its Instance.
#pragma once
#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "game/LevelManager.h"
#include "platform/core/Component.h"

namespace tt {

class FinishCameraController : public Component {
public:
    static inline Handle<FinishCameraController> Instance;  // the first live finish camera

    Handle<GameObject> target;             // the mermaid's finish target, taken on the first frame
    Handle<GameObject> firstLight;         // a light switched off on the first frame
    Handle<GameObject> confettiParticles;  // the confetti effect, shown by PlayConfetti
    glm::vec3 offset{0.0f};                // target position minus camera position on the first frame

    // Makes the confetti object active (its particle system plays as it wakes).
    void PlayConfetti();

    static void Reflect(Fields<FinishCameraController>& f);
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    RunListener run_;  // the confetti follows the run's win
};

}  // namespace tt
