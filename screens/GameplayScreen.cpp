#include "screens/GameplayScreen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "game/LevelManager.h"
#include "mermaid/MermaidController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTween.h"
#include "progress/CoinManager.h"
#include "progress/SaveSystem.h"

namespace tt {
namespace {
void Show(const Handle<UIImage>& image, bool on) {
    if (image) image->gameObject()->SetActive(on);
}
void Show(const Handle<Label>& label, bool on) {
    if (label) label->gameObject()->SetActive(on);
}
void Write(const Handle<Label>& label, const std::string& text) {
    if (label) label->text = text;
}

constexpr std::array<const char*, 5> kPraise{"PERFECT", "AWESOME", "COOL!", "NICE", "WELL DONE!"};
}  // namespace

void GameplayScreen::Reflect(Fields<GameplayScreen>& f) {
    f.Field("CurrentLevelLabel", &GameplayScreen::CurrentLevelLabel).Field("NextLevelLabel", &GameplayScreen::NextLevelLabel)
        .Field("ScoreLabel", &GameplayScreen::ScoreLabel).Field("PearlsLabel", &GameplayScreen::PearlsLabel)
        .Field("levelProgress", &GameplayScreen::levelProgress).Field("swipeIndicator", &GameplayScreen::swipeIndicator)
        .Field("RushProgressContainer", &GameplayScreen::RushProgressContainer)
        .Field("RushOnProgress", &GameplayScreen::RushOnProgress).Field("RushFireOn", &GameplayScreen::RushFireOn)
        .Field("rushProgressColor", &GameplayScreen::rushProgressColor)
        .Field("rushProgressSecondColor", &GameplayScreen::rushProgressSecondColor)
        .Field("RushModeLabel", &GameplayScreen::RushModeLabel)
        .Field("ScreenMessageLabel", &GameplayScreen::ScreenMessageLabel)
        .Field("pearlsIconsSet", &GameplayScreen::pearlsIconsSet).Field("_rushRunning", &GameplayScreen::_rushRunning);
}

GameplayScreen* GameplayScreen::Live() {
    GameplayScreen* hud = Instance.Get();
    if (!hud || hud->destroyRequested() || hud->gameObject()->destroyPending()) return nullptr;
    return hud;
}

void GameplayScreen::Awake() { RegisterLatest(Instance, this); }

void GameplayScreen::Start() {
    Show(RushProgressContainer, false);
    int level = SaveSystem::GetCurrentTempLevel();
    Write(CurrentLevelLabel, std::to_string(level));
    Write(NextLevelLabel, std::to_string(level + 1));
    if (levelProgress) levelProgress->fillAmount = 0.0f;
    UpdatePearls();
    if (ScoreLabel) {
        scoreLabelTween = Tween::ShakeScale(ScoreLabel->gameObject(), 0.1f, 0.1f, 10, 90.0f, true);
        if (glm::vec2 point; TailNumberPoint(point)) RectTransform::Of(*ScoreLabel->gameObject()).SetScreenPosition(point);
    }
    if (LevelManager* manager = LevelManager::Instance.Get()) UpdateScore(manager->score);
}

// The tail number closes about a frame time's share of the gap each frame: a soft follow.
void GameplayScreen::Update() {
    glm::vec2 point;
    if (!ScoreLabel || !TailNumberPoint(point)) return;
    RectTransform& rect = RectTransform::Of(*ScoreLabel->gameObject());
    float t = std::min(Time::deltaTime, 1.0f);
    rect.SetScreenPosition(rect.screenPosition() + (point - rect.screenPosition()) * t);
}

bool GameplayScreen::TailNumberPoint(glm::vec2& point) {
    MermaidController* mermaid = MermaidController::Instance.Get();
    GameObject* anchor = mermaid ? mermaid->tailCountPos.Get() : nullptr;
    if (!anchor) return false;
    glm::vec3 projected = Ui::WorldToScreen(anchor->position());
    point = {projected.x, projected.y};
    return true;
}

void GameplayScreen::UpdateProgress(float progress, bool animated) {
    UIImage* bar = levelProgress.Get();
    if (!bar) return;
    if (animated)
        UiTween::Fill(*bar, progress, 0.5f);
    else
        bar->fillAmount = progress;
}

void GameplayScreen::UpdateScore(int score) { Write(ScoreLabel, std::to_string(score)); }

void GameplayScreen::UpdatePearls() {
    CoinManager* wallet = CoinManager::Instance.Get();
    Write(PearlsLabel, std::to_string(wallet ? wallet->Coins() : 0));
}

void GameplayScreen::AddPearls(int value) {
    if (!PearlsLabel) return;
    const std::string& text = PearlsLabel->text;
    int shown = 0;
    std::from_chars(text.data(), text.data() + text.size(), shown);  // nothing readable counts as 0
    PearlsLabel->text = std::to_string(shown + value);
}

void GameplayScreen::UpdateRushProgress(float progress, float _duration) {
    UIImage* meter = RushOnProgress.Get();
    if (!meter) {
        Log::Error("GameplayScreen: RushOnProgress is not set");
        return;
    }
    // From the fill on screen, also in the middle of a running change.
    float e = meter->fillAmount + progress;
    if (e > 1.0f) {
        Show(RushProgressContainer, true);
        e = 1.0f;
    } else if (e < 0.0f) {
        e = 0.0f;
    } else if (e > 0.0f) {
        Show(RushProgressContainer, true);
    }
    Handle<GameplayScreen> self(this);
    UiTween::Fill(*meter, e, _duration).OnComplete([self] {
        if (self) self->RushCheck();
    });
}

// Hoops close together leave several meter changes running; each one's end lands here, so rush
// mode starts and ends only on the change of state.
void GameplayScreen::RushCheck() {
    UIImage* meter = RushOnProgress.Get();
    if (!meter) return;
    if (meter->fillAmount >= 1.0f && !_rushRunning)
        StartRush();
    else if (meter->fillAmount <= 0.0f && _rushRunning)
        EndRush();
}

void GameplayScreen::StartRush() {
    _rushRunning = true;
    Show(RushModeLabel, true);
    Show(RushFireOn, true);
    LevelManager* manager = LevelManager::Instance.Get();
    float duration = manager ? manager->rushDuration : LevelManager::kDefaultRushDuration;
    UpdateRushProgress(-1.0f, duration);
    UIImage* meter = RushOnProgress.Get();
    _rushFlash = UiTween::Colour(*meter, rushProgressSecondColor, 0.3f).SetEase(Ease::InOutFlash).SetLoops(-1, LoopType::Yoyo);
    if (GameObject* frame = meter->gameObject()->parent()) {
        Tween::ShakeScale(frame, duration, 0.1f, 10, 90.0f, true);
        // A screen element turns only about the axis out of the screen.
        Tween::ShakeRotation(frame, duration, glm::vec3(0.0f, 0.0f, 5.0f), 10, 90.0f, true);
    }
    if (MermaidController* mermaid = MermaidController::Instance.Get()) mermaid->RushMode(true);
}

void GameplayScreen::EndRush() {
    _rushRunning = false;
    _rushFlash.Kill();
    if (UIImage* meter = RushOnProgress.Get()) UiTween::Colour(*meter, rushProgressColor, 0.1f);
    Show(RushModeLabel, false);
    Show(RushFireOn, false);
    if (MermaidController* mermaid = MermaidController::Instance.Get()) mermaid->RushMode(false);
    Show(RushProgressContainer, false);
}

void GameplayScreen::PearlPickedup(glm::vec3 pos) {
    GameObject* pool = pearlsIconsSet.Get();
    if (!pool || !PearlsLabel) return;
    GameObject* icon = nullptr;
    for (size_t i = 0; i < pool->childCount() && !icon; ++i)
        if (!pool->GetChild(i)->activeSelf()) icon = pool->GetChild(i);
    if (!icon) return;  // every icon is in flight: this pearl is lost
    glm::vec3 projected = Ui::WorldToScreen(pos);
    icon->SetActive(true);
    Handle<GameObject> flying(icon);
    glm::vec2 counter = RectTransform::Of(*PearlsLabel->gameObject()).screenPosition();
    UiTween::ScreenMove(RectTransform::Of(*icon), counter, 0.6f)
        .From(glm::vec2(projected.x, projected.y))
        .OnComplete([flying] {
            if (LevelManager* manager = LevelManager::Instance.Get()) manager->AddPearls(1);
            if (flying) flying->SetActive(false);
        });
}

void GameplayScreen::ShowObsacleDestroyedMessage() {
    Write(ScreenMessageLabel, kPraise[static_cast<size_t>(Random::Range(0, 5))]);
    Show(ScreenMessageLabel, true);
}

void GameplayScreen::HideTailNumber() { Show(ScoreLabel, false); }

void GameplayScreen::HideSwipeIndicator() { StartRoutine(HideSwipeIndicatorRoutine()); }

Routine GameplayScreen::HideSwipeIndicatorRoutine() {
    co_await WaitSeconds{5.0f};
    Show(swipeIndicator, false);
}

}  // namespace tt
