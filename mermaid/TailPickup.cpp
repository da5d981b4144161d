/*
 * Settles the pickup's pattern once at start and keeps it in customPattern, where
 * MermaidController reads it on contact. After that the object just moves: a tween bobs its
 * position while Update writes its rotation, so neither overwrites the other.
 */
#include "mermaid/TailPickup.h"

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "customisation/CharacterManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "progress/LevelCycle.h"
#include "progress/SaveData.h"
#include "progress/SaveSystem.h"

namespace tt {

const Pattern* TailPickup::GetTailPattern() {
    CharacterManager* manager = CharacterManager::Instance.Get();
    if (!manager) return customPattern;
    const Pattern* pattern = manager->GetCurrentTailPattern();
    if (LevelCycle::IsBonusLevel(SaveSystem::GetCurrentTempLevel())) {
        // Each pickup draws its own from the patterns the player owns, read once per level.
        const std::vector<UnlockEntry>& owned = manager->OwnedTailPatterns();
        if (!owned.empty()) {
            // The index needs Range to leave out its upper bound: with three owned entries it must
            // be 0, 1 or 2.
            const size_t i = static_cast<size_t>(Random::Range(0, static_cast<int>(owned.size())));
            pattern = manager->GetTailPattern(owned[i].ID);
        }
    }
    customPattern = pattern;
    // Without a pattern or a pickup material the renderer keeps the material it already has.
    if (customPattern && customPattern->pickupMaterial)
        if (auto* renderer = GetComponentInChildren<MeshRenderer>())
            renderer->SetSharedMaterial(0, Material::Shared(customPattern->pickupMaterial));
    return customPattern;
}

void TailPickup::Start() {
    GetTailPattern();
    // It bobs: up by one unit and back, forever.
    Tween::Move(gameObject(), glm::vec3(0.0f, 1.0f, 0.0f), 0.7f).SetRelative().SetLoops(-1, LoopType::Yoyo);
}

void TailPickup::Update() {
    // angleAxis takes radians. A frame of 0.02 seconds turns it 2.4 degrees, so the speed does not
    // depend on the frame rate.
    const float angle = glm::radians(kSpinDegreesPerSecond * Time::deltaTime);
    GameObject* self = gameObject();
    self->SetLocalRotation(self->localRotation() * glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace tt
