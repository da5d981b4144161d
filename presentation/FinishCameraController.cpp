/*
 * Start records how the camera stands to the finish target, and Update then moves the camera to
 * keep that displacement. The confetti is hidden at the start and shown by the run's change to the
 * won phase or by a direct call to PlayConfetti.
 */
#include "presentation/FinishCameraController.h"

#include <string>

#include "mermaid/MermaidController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tt {

void FinishCameraController::Reflect(Fields<FinishCameraController>& f) {
    f.Field("firstLight", &FinishCameraController::firstLight)
        .Field("confettiParticles", &FinishCameraController::confettiParticles)
        // Taken on the first frame, shown in state dumps.
        .Field("target", &FinishCameraController::target)
        .Field("offset", &FinishCameraController::offset);
}

void FinishCameraController::Awake() { RegisterIfNone(Instance, this); }

void FinishCameraController::Start() {
    MermaidController* mermaid = MermaidController::Instance.Get();
    if (!mermaid) Log::Error("FinishCameraController: the finish camera woke before the mermaid exists");
    target = mermaid ? mermaid->FinishTarget : nullptr;
    if (GameObject* light = firstLight.Get()) light->SetActive(false);
    // With the target at (0, 5, 20) and the camera at (0, 8, 10) the offset is (0, -3, 10); Update
    // subtracts it, which gives the camera's place back.
    if (GameObject* t = target.Get()) offset = t->position() - gameObject()->position();
    if (GameObject* confetti = confettiParticles.Get()) confetti->SetActive(false);
    Handle<FinishCameraController> self(this);
    // The handle turns the callback into a no-op once this component is gone, and only the
    // registered instance reacts.
    run_.On(&Run::PhaseChanged, [self](RunPhase now, RunPhase) {
        if (self && Instance.Get() == self.Get() && now == RunPhase::Won) self->PlayConfetti();
    });
}

void FinishCameraController::Update() {
    GameObject* t = target.Get();
    // Without a target the camera stays where it is.
    if (!t) return;
    const glm::vec3 at = t->position();
    gameObject()->SetPosition(at - offset);
    Log::Debug("FinishCameraController target " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
               std::to_string(at.z));
}

void FinishCameraController::PlayConfetti() {
    if (GameObject* confetti = confettiParticles.Get()) confetti->SetActive(true);
}

}  // namespace tt
