// The mermaid's contact with what stands on the path: death when the tail runs out.
#include "game/LevelManager.h"
#include "mermaid/MermaidController.h"

namespace tt {

void MermaidController::Dead() {
    isDead = true;
    SetActive(false);
    if (AnimationPlayer* player = _animation.Get()) player->Play("Swim death");
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->LevelFailed();
}

}  // namespace tt
