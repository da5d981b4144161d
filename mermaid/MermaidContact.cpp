// The mermaid's contact with what stands on the path: death when the tail runs out.
#include "game/LevelManager.h"
#include "mermaid/MermaidController.h"
#include "platform/tween/Tween.h"

namespace tt {

void MermaidController::Dead() {
    isDead = true;
    SetActive(false);
    if (AnimationPlayer* player = _animation.Get()) player->Play("Swim death");
    // She drifts away while the lose screen comes up.
    Tween::Move(gameObject(), glm::vec3(6.0f, 0.0f, -6.0f), 10.0f).SetRelative();
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->LevelFailed();
}

}  // namespace tt
