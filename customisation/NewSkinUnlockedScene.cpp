/*
 * Shows the tail pattern won with the last level, then moves on to the shell screen. Start either
 * reveals the pattern or, with no pattern to show, opens the shell screen at once. After a reveal,
 * TakeIt stores the pattern as selected and NoThanks leaves the selection alone.
 */
#include "customisation/NewSkinUnlockedScene.h"

#include <glm/gtc/quaternion.hpp>

#include "customisation/CharacterManager.h"
#include "customisation/CharacterModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "presentation/AudioManager.h"
#include "progress/PrizesManager.h"
#include "progress/SaveSystem.h"

namespace tt {

void NewSkinUnlockedScene::Start() {
    // The win screen already advanced the running level, so the level just won is one less.
    p = PrizesManager::GetLevelPrize(SaveSystem::GetCurrentTempLevel() - 1);
    CharacterModel* model = CharacterModel::Instance.Get();
    CharacterManager* looks = CharacterManager::Instance.Get();
    // The ID is checked here because GetTailPattern would answer a bad one with row 0 and reveal
    // the wrong prize.
    if (p && p->type == PrizeType::Pattern && looks && p->ID >= 0 && p->ID < static_cast<int>(looks->tailPatterns.size())) {
        if (model) {
            model->gameObject()->SetActive(true);
            pattern = looks->tailPatterns[static_cast<size_t>(p->ID)];
            model->LoadTailPattern(&pattern);
        }
        _revealed = true;
        return;
    }
    if (model) model->gameObject()->SetActive(false);
    OpenShellScreen();
}

void NewSkinUnlockedScene::Update() {
    // Turns 10 degrees per second whatever the frame rate, a full turn in 36 seconds.
    if (GameObject* shine = shiningImg.Get())
        shine->SetLocalRotation(shine->localRotation() *
                                glm::angleAxis(glm::radians(-10.0f * Time::deltaTime), glm::vec3(0, 0, 1)));
}

void NewSkinUnlockedScene::TakeIt() {
    // _revealed is set only when p is not null, which makes p->ID valid below.
    if (!_revealed || _shellOpened) return;
    if (CharacterManager* looks = CharacterManager::Instance.Get()) looks->SetCurrentTailPattern(p->ID);
    AudioManager::ButtonSuccess();
    OpenShellScreen();
}

void NewSkinUnlockedScene::NoThanks() {
    if (_shellOpened) return;
    OpenShellScreen();
}

void NewSkinUnlockedScene::OpenShellScreen() {
    // Set first, so further presses of either button return early.
    _shellOpened = true;
    if (GameObject* controls = revealControls.Get()) controls->SetActive(false);
    if (!shellScreen) {
        Log::Error("NewSkinUnlockedScene: shellScreen is not set");
        return;
    }
    Instantiate(*shellScreen, gameObject());
}

}  // namespace tt
