/*
 * Shows the result of a won level and leads on to the next scene. Start reads the level number and
 * the run's reward and score, fills the labels and starts the progress tweens. Continue then saves
 * the win in one batch, sends the pearls flying, and Finish changes scene once the last one lands.
 * The gift buttons lead to the shell screen instead. All three buttons share _left, so only the
 * first press of any of them counts.
 */
#include "screens/WinScreenManager.h"

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "customisation/CharacterManager.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Analytics.h"
#include "platform/storage/SaveBatch.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "presentation/AudioManager.h"
#include "progress/CoinManager.h"
#include "progress/LevelCycle.h"
#include "progress/PrizesManager.h"
#include "progress/SaveSystem.h"
#include "screens/UIManager.h"

namespace tt {
namespace {
void Write(const Handle<Label>& label, const std::string& text) {
    if (label) label->text = text;
}
// The search goes on after the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty, because an empty string is found at each position and
// the loop would not end. "LEVEL %n" with "7" gives "LEVEL 7".
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}
}  // namespace

// Sends each child of `pool` from `from` to the target and reports once, when the last has landed.
// With no icons or no target it reports at once, so a caller that waits for the callback to move
// on is never left hanging.
void FlyPearlIcons(GameObject* pool, glm::vec2 from, GameObject* target, std::function<void()> onLastLanded) {
    const size_t count = pool ? pool->childCount() : 0;
    if (count == 0 || !target) {
        if (onLastLanded) onLastLanded();
        return;
    }
    Handle<RectTransform> goal(&RectTransform::Of(*target));
    for (size_t i = 0; i < count; ++i) {
        GameObject* icon = pool->GetChild(i);
        icon->SetActive(true);
        Handle<GameObject> flying(icon);
        // All flights take 0.6 seconds and start 0.1 seconds apart, so the icon with the highest
        // index lands last. With ten icons it starts at 0.9 and lands at 1.5 seconds.
        const bool last = i + 1 == count;
        UiTween::ScreenMove(RectTransform::Of(*icon), goal->screenPosition(), 0.6f)
            .From(from)
            .SetDelay(static_cast<float>(i) * 0.1f)
            .OnComplete([flying, last, onLastLanded] {
                // The icon may be gone by the time its tween completes, hence the handle. The
                // report on the next line does not depend on the icon.
                if (flying) flying->SetActive(false);
                if (last && onLastLanded) onLastLanded();
            });
    }
}

void WinScreenManager::Reflect(Fields<WinScreenManager>& f) {
    f.Field("lvlCompletedLabel", &WinScreenManager::lvlCompletedLabel).Field("youWinLabel", &WinScreenManager::youWinLabel)
        .Field("coinsLabel", &WinScreenManager::coinsLabel).Field("rewardAmountLabel", &WinScreenManager::rewardAmountLabel)
        .Field("highScoreLabel", &WinScreenManager::highScoreLabel).Field("winBg", &WinScreenManager::winBg)
        .Field("continueBtn", &WinScreenManager::continueBtn).Field("getGiftBtn", &WinScreenManager::getGiftBtn)
        .Field("levelsContainers", &WinScreenManager::levelsContainers)
        .Field("levelsProgressBar", &WinScreenManager::levelsProgressBar).Field("fillImage", &WinScreenManager::fillImage)
        .Field("checkImage1", &WinScreenManager::checkImage1).Field("checkImage2", &WinScreenManager::checkImage2)
        .Field("checkImage3", &WinScreenManager::checkImage3).Field("pearlsIconsSet", &WinScreenManager::pearlsIconsSet)
        .Field("firstStepContainer", &WinScreenManager::firstStepContainer)
        .Field("rewardContainer", &WinScreenManager::rewardContainer).Field("giftContainer", &WinScreenManager::giftContainer)
        .Field("giftImage", &WinScreenManager::giftImage).Field("newTailProgressOn", &WinScreenManager::newTailProgressOn)
        .Field("newTailProgressLabel", &WinScreenManager::newTailProgressLabel)
        .Field("isShellRewardLevel", &WinScreenManager::isShellRewardLevel)
        .Field("rewardAmount", &WinScreenManager::rewardAmount).Field("_left", &WinScreenManager::_left);
}

// The stored level still names the level just won, because ContinueButtonClick is what advances
// it. The texts, the place in the group and the shell flag all rest on that number.
void WinScreenManager::Start() {
    const int n = SaveSystem::GetCurrentTempLevel();
    LevelManager* manager = LevelManager::Instance.Get();
    _level = manager ? manager->currentLevel : nullptr;
    if (lvlCompletedLabel) lvlCompletedLabel->text = ReplaceAll(lvlCompletedLabel->text, "%n", std::to_string(n));
    // The run paid the reward as it was won; the counter shows the balance from before it.
    CoinManager* wallet = CoinManager::Instance.Get();
    rewardAmount = manager ? manager->run().reward() : 0;
    // With 250 pearls in the wallet and a reward of 30, the counter reads 220 while the reward
    // label reads +30. Without a wallet it reads 0.
    Write(coinsLabel, std::to_string(wallet ? wallet->Coins() - rewardAmount : 0));
    if (!manager || !_level) {
        Log::Error("WinScreenManager: no level is being played");
    } else {
        Write(highScoreLabel, "SCORE: " + std::to_string(manager->run().score()));
        Write(rewardAmountLabel, "+" + std::to_string(rewardAmount));
    }

    // The level's place 1..5 in its group; the fifth is the shell level.
    const int p = LevelCycle::PlaceInGroup(n);
    isShellRewardLevel = LevelCycle::IsShellLevel(n);
    // Each level is worth a fifth of the bar, and the fill starts from the previous level's share:
    // place 3 runs from 0.4 to 0.6.
    if (UIImage* bar = newTailProgressOn.Get()) UiTween::Fill(*bar, p * 0.2f, 1.0f).From(p * 0.2f - 0.2f);
    if (Label* percent = newTailProgressLabel.Get()) {
        Handle<Label> label(percent);
        // Counts in step with the bar above, over the same second: place 3 goes from 40% to 60%.
        // The cast drops the fraction, so the text shows whole numbers.
        Tween::Value(percent->gameObject(), (p - 1) * 20.0f, p * 20.0f, 1.0f, [label](float v) {
            if (label) label->text = std::to_string(static_cast<int>(v)) + "%";
        });
    }
    // Five slots have four gaps between them, so each step is a quarter: place 1 is empty, place 3
    // is half and place 5 is full.
    if (UIImage* bar = levelsProgressBar.Get()) UiTween::Fill(*bar, (p - 1) * 0.25f, 0.5f);
    if (levelsContainers.size() < 5) {
        Log::Error("WinScreenManager: levelsContainers needs five slots");
    } else {
        // Slots 0 to 3 stand for places 1 to 4. At place 3, slots 0, 1 and 2 are shown and slot 3
        // is hidden. The fifth slot is not switched here; it only pulses when its own place is
        // reached.
        for (size_t k = 0; k < 4; ++k)
            if (GameObject* slot = levelsContainers[k].Get()) slot->SetActive(static_cast<int>(k) + 1 <= p);
        if (p == 5)
            if (GameObject* shell = levelsContainers[4].Get()) Tween::Scale(shell, 1.3f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    if (isShellRewardLevel) {
        auto prize = PrizesManager::GetLevelPrize(n);
        CharacterManager* looks = CharacterManager::Instance.Get();
        // The picture is replaced only for a pattern prize whose ID is a valid index into
        // tailPatterns. In the other cases the gift image keeps the sprite it already has.
        if (prize && prize->type == PrizeType::Pattern && looks && giftImage && prize->ID >= 0 &&
            prize->ID < static_cast<int>(looks->tailPatterns.size()))
            giftImage->sprite = looks->tailPatterns[static_cast<size_t>(prize->ID)].thumb;
    }
}

// Turns the backdrop by 10 degrees per second whatever the frame rate, a full turn in 36 seconds.
void WinScreenManager::Update() {
    if (UIImage* bg = winBg.Get()) {
        GameObject* o = bg->gameObject();
        o->SetLocalRotation(o->localRotation() * glm::angleAxis(glm::radians(-10.0f * Time::deltaTime), glm::vec3(0, 0, 1)));
    }
}

// Saving comes first and the flight second, so the scene change in Finish finds the new level
// already committed. The early return matters here because the button can be pressed again during
// the flight, which would move the level on twice.
void WinScreenManager::ContinueButtonClick() {
    if (_left) return;
    _left = true;
    // The level, the high score and a shell level's prize are one saved change, made before the
    // flight: a kill at any instant leaves either the level still to win or the level won with
    // its prize owned, never the level counted without its prize.
    SaveBatch batch;
    // Taken before MoveToNextLevel changes the level, so that the prize below belongs to the level
    // just won and not to the one after it.
    const int won = batch.GetInt(SaveSystem::PPK_TEMPLEVEL, 1);
    LevelManager* manager = LevelManager::Instance.Get();
    SaveSystem::MoveToNextLevel(batch, manager ? manager->DrawTablePosition() : 1);
    if (isShellRewardLevel) PrizesManager::MakePrizeAvailable(won, batch);
    if (manager) manager->SaveScore(batch);
    batch.Commit(SaveBatch::OnFailure::KeepInMemory);
    // Read after the commit, so the number reported is the level moved to.
    Analytics::LevelUp(SaveSystem::GetCurrentTempLevel());
    AudioManager::ButtonSuccess();
    AudioManager::CoinsSfx();
    FlyPearlIcons();
}

// The pearls start at the continue button, or at the screen position (0, 0) without one.
void WinScreenManager::FlyPearlIcons() {
    glm::vec2 from = continueBtn ? RectTransform::Of(*continueBtn->gameObject()).screenPosition() : glm::vec2(0.0f);
    Handle<WinScreenManager> self(this);
    // The tt:: prefix is needed: inside the class the plain name finds this method, not the free
    // function. The handle lets the callback do nothing if this screen is destroyed during the
    // flight.
    tt::FlyPearlIcons(pearlsIconsSet.Get(), from, coinsLabel ? coinsLabel->gameObject() : nullptr, [self] {
        if (self) self->Finish();
    });
}

// isShellRewardLevel was set in Start, so it still describes the level that was won although the
// saved level has moved on since. Asking for the stored level again here would pick the wrong
// scene.
void WinScreenManager::Finish() {
    if (isShellRewardLevel) {
        GameManager::LoadPrizeScene();
    } else if (UIManager* ui = UIManager::Instance.Get()) {
        ui->ReloadScene();
    } else {
        Log::Error("WinScreenManager: the scene has no UIManager");
    }
}

// Both gift buttons open the shell screen and differ only in the log line. Loading it also clears
// this win screen, which lasts until the end of the frame, so the handler can return normally.
void WinScreenManager::GetGiftButtonClick() {
    if (_left) return;
    _left = true;
    Log::Info("Gift Taken");
    if (UIManager* ui = UIManager::Instance.Get()) ui->LoadShellRewardScreen();
}

void WinScreenManager::NoThanksGiftButtonClick() {
    if (_left) return;
    _left = true;
    Log::Info("No Thanks");
    if (UIManager* ui = UIManager::Instance.Get()) ui->LoadShellRewardScreen();
}

}  // namespace tt
