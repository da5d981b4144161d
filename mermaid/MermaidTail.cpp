// The mermaid's tail: its length (her health and the run's score), its pattern, the pickups she
// swims through and rush mode.
// Upward edges that stay for now: a pickup asks the effects (presentation/VFXController) for its
// sound, haptic and particles, a full rush meter starts the rush music (AudioManager::FeverMode)
// and a tail pickup dresses the model (customisation/CharacterModel), each at the moment of the
// rule, in the order the rules give. Hazard hits and nets already reach the effects through the
// Run's events; the pickups are next, once their effects' timing is checked against the dumps.
#include "customisation/CharacterModel.h"
#include "game/LevelManager.h"
#include "mermaid/MermaidController.h"
#include "mermaid/TailPickup.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "presentation/AudioManager.h"
#include "presentation/VFXController.h"
#include "progress/SaveSystem.h"

namespace tt {

namespace {
// A longer tail follows the body more slowly.
float ReactionSpeedFor(float length) {
    if (length <= 0.5f) return 0.3f;
    if (length < 1.1f) return 0.1f;
    return 0.06f;
}
}  // namespace

void MermaidController::ChangeTailLength(float _value, bool isAddition) {
    TailChainAnimator* tail = tailAnimator.Get();
    if (!tail) return;
    tail->SetUseLengthCurve(false);
    const float length = isAddition ? tail->LengthMultiplier() + _value : _value;
    tail->SetLengthMultiplier(length);
    tail->reactionSpeed = ReactionSpeedFor(length);
    if (Run* run = LevelManager::CurrentRun()) run->SetTail(length);
    if (length < 0.1f) {
        // The score keeps the value just set: the run is lost, the tail is simply gone.
        tail->SetLengthMultiplier(0.0f);
        Dead();
        Log::Info("Dead");
    }
}

void MermaidController::ChangeMaterial(const Pattern* newPattern) {
    if (newPattern == previousPattern) return;
    if (CharacterModel* model = CharacterModel::Instance.Get()) model->LoadTailPattern(newPattern);
    previousPattern = newPattern;
}

void MermaidController::RushMode(bool _isActive) {
    isRushMode = _isActive;
    if (_isActive) {
        AudioManager::FeverMode();
        ChangeSpeed(rushSpeed);
    } else {
        ChangeSpeed(speed);
    }
}

// Trigger volumes act the same whether or not she is swimming.
void MermaidController::OnTriggerEnter(const Contact& contact) {
    GameObject* other = contact.otherObject;
    if (!other) return;
    VFXController* vfx = VFXController::Instance.Get();
    if (contact.otherTag == "TailPickup") {
        if (vfx) vfx->TailPickup(other);
        TakeTailPickup(*other);
    } else if (contact.otherTag == "Pearl") {
        if (vfx) vfx->PearlPickup(other);
        // The pearl counts as she takes it; the HUD flies its icon.
        if (Run* run = LevelManager::CurrentRun()) run->AddPearl(other->position());
        scene().Destroy(other);
    } else if (contact.otherTag == "Hoop") {
        if (!isRushMode)
            if (Run* run = LevelManager::CurrentRun()) run->AddHoop();
        if (vfx) vfx->HoopPickup(other);
    }
}

void MermaidController::TakeTailPickup(GameObject& pickup) {
    if (TailPickup* p = pickup.GetComponent<TailPickup>()) ChangeMaterial(p->customPattern);
    ChangeTailLength(0.5f + 0.1f * static_cast<float>(SaveSystem::GetStrengthLvl() / 4), true);
    scene().Destroy(&pickup);
}

}  // namespace tt
