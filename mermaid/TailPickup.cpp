#include "mermaid/TailPickup.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace tt {

const Pattern* TailPickup::GetTailPattern() { return customPattern; }

void TailPickup::Start() {
    GetTailPattern();
    // It bobs: up by one unit and back, forever.
    Tween::Move(gameObject(), glm::vec3(0.0f, 1.0f, 0.0f), 0.7f).SetRelative().SetLoops(-1, LoopType::Yoyo);
}

void TailPickup::Update() {
    const float angle = glm::radians(kSpinDegreesPerSecond * Time::deltaTime);
    GameObject* self = gameObject();
    self->SetLocalRotation(self->localRotation() * glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace tt
