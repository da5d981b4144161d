/*
 * Mirrors the run on screen. Start writes the opening values and then subscribes; from there the
 * run's events drive the score, pearls, rush meter, progress bar and praise word, while Update
 * moves the tail number each frame. The pearl counter is the HUD's own sum, the balance read in
 * Start plus pearlsShown_, so it can lag behind the run while icons are flying. StartRush begins
 * an endless colour flash that lasts until EndRush kills it.
 */
#include "screens/GameplayScreen.h"

#include <algorithm>
#include <array>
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
// The helpers pass over an unset handle, so a template may leave out an image or label without
// each caller testing for it.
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

// Destruction may have been asked for the component alone or for its whole object, so both are
// tested; the handle by itself would still answer during that time.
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
    CoinManager* wallet = CoinManager::Instance.Get();
    // Read once as the base of the counter. With 120 in the wallet and 3 pearls landed the label
    // reads 123; later changes of the wallet do not show here.
    walletAtStart_ = wallet ? wallet->Coins() : 0;
    ShowPearls();
    if (ScoreLabel) {
        scoreLabelTween = Tween::ShakeScale(ScoreLabel->gameObject(), 0.1f, 0.1f, 10, 90.0f, true);
        // Puts the number on its anchor at once. Update closes only a small part of the gap per
        // frame, so without this the label would drift in from its template position.
        if (glm::vec2 point; TailNumberPoint(point)) RectTransform::Of(*ScoreLabel->gameObject()).SetScreenPosition(point);
    }
    // The listener hears only changes that come after it subscribes, so the current score is
    // written by hand.
    if (Run* run = LevelManager::CurrentRun()) UpdateScore(run->score());
    ListenToRun();
}

// Only the live HUD shows the run: one on its way out (replaced by another screen) stays as it is.
void GameplayScreen::ListenToRun() {
    Handle<GameplayScreen> self(this);
    // The callbacks hold a handle instead of a bare pointer, and look the HUD up again on each
    // event. One that was destroyed or replaced by a newer Instance yields null, and the event is
    // dropped.
    auto live = [self]() -> GameplayScreen* { return self && Live() == self.Get() ? self.Get() : nullptr; };
    run_.On(&Run::ScoreChanged, [live](int score) {
        if (GameplayScreen* hud = live()) hud->UpdateScore(score);
    });
    run_.On(&Run::PearlTaken, [live](glm::vec3 where) {
        if (GameplayScreen* hud = live()) hud->PearlPickedup(where);
    });
    run_.On(&Run::RushMeterChanged, [live](float fill, float seconds) {
        if (GameplayScreen* hud = live()) hud->UpdateRushProgress(fill, seconds);
    });
    run_.On(&Run::RushModeChanged, [live](bool on) {
        GameplayScreen* hud = live();
        if (!hud) return;
        if (on)
            hud->StartRush();
        else
            hud->EndRush();
    });
    run_.On(&Run::ProgressChanged, [live](float progress) {
        if (GameplayScreen* hud = live()) hud->UpdateProgress(progress, false);
    });
    run_.On(&Run::ObstacleSmashed, [live](GameObject*) {
        if (GameplayScreen* hud = live()) hud->ShowObstacleDestroyedMessage();
    });
    run_.On(&Run::PhaseChanged, [live](RunPhase now, RunPhase) {
        if (GameplayScreen* hud = live(); hud && now == RunPhase::LastJump) hud->HideTailNumber();
    });
}

// The tail number closes about a frame time's share of the gap each frame: a soft follow.
void GameplayScreen::Update() {
    glm::vec2 point;
    if (!ScoreLabel || !TailNumberPoint(point)) return;
    RectTransform& rect = RectTransform::Of(*ScoreLabel->gameObject());
    // At 60 frames a second t is about 0.017, so a gap of 600 pixels shrinks by about 10 in that
    // frame. The cap at 1 makes a frame longer than a second land on the anchor instead of
    // shooting past it.
    float t = std::min(Time::deltaTime, 1.0f);
    rect.SetScreenPosition(rect.screenPosition() + (point - rect.screenPosition()) * t);
}

// On false the point is left unwritten, so callers must test the result before using it.
bool GameplayScreen::TailNumberPoint(glm::vec2& point) {
    MermaidController* mermaid = MermaidController::Instance.Get();
    GameObject* anchor = mermaid ? mermaid->tailCountPos.Get() : nullptr;
    if (!anchor) return false;
    glm::vec3 projected = Ui::WorldToScreen(anchor->position());
    point = {projected.x, projected.y};
    return true;
}

// The run's events pass false and set the bar outright; with true it glides to the value over half
// a second.
void GameplayScreen::UpdateProgress(float progress, bool animated) {
    UIImage* bar = levelProgress.Get();
    if (!bar) return;
    if (animated)
        UiTween::Fill(*bar, progress, 0.5f);
    else
        bar->fillAmount = progress;
}

void GameplayScreen::UpdateScore(int score) { Write(ScoreLabel, std::to_string(score)); }

void GameplayScreen::ShowPearls() { Write(PearlsLabel, std::to_string(walletAtStart_ + pearlsShown_)); }

void GameplayScreen::UpdateRushProgress(float fill, float _duration) {
    UIImage* meter = RushOnProgress.Get();
    if (!meter) {
        Log::Error("GameplayScreen: RushOnProgress is not set");
        return;
    }
    // Start hid the frame; the first fill above zero brings it up, and EndRush takes it away
    // again.
    if (fill > 0.0f) Show(RushProgressContainer, true);
    UiTween::Fill(*meter, fill, _duration);
}

// The caption and fire come before the meter is looked up, so they show even where the template
// has no meter.
void GameplayScreen::StartRush() {
    _rushRunning = true;
    Show(RushModeLabel, true);
    Show(RushFireOn, true);
    Run* run = LevelManager::CurrentRun();
    const float duration = run ? run->rushDuration() : LevelManager::kDefaultRushDuration;
    UIImage* meter = RushOnProgress.Get();
    if (!meter) return;
    // Loops without end, so the handle must be kept: killing it in EndRush is what stops the
    // flash.
    _rushFlash = UiTween::Colour(*meter, rushProgressSecondColor, 0.3f).SetEase(Ease::InOutFlash).SetLoops(-1, LoopType::Yoyo);
    if (GameObject* frame = meter->gameObject()->parent()) {
        // Both shakes are given the length of the rush and run out by themselves, so no handle is
        // kept for them.
        Tween::ShakeScale(frame, duration, 0.1f, 10, 90.0f, true);
        // A screen element turns only about the axis out of the screen.
        Tween::ShakeRotation(frame, duration, glm::vec3(0.0f, 0.0f, 5.0f), 10, 90.0f, true);
    }
}

void GameplayScreen::EndRush() {
    _rushRunning = false;
    // The flash has to be stopped before the tween back to the normal colour starts, or both would
    // write the meter's colour.
    _rushFlash.Kill();
    if (UIImage* meter = RushOnProgress.Get()) UiTween::Colour(*meter, rushProgressColor, 0.1f);
    Show(RushModeLabel, false);
    Show(RushFireOn, false);
    Show(RushProgressContainer, false);
}

// An icon's active flag doubles as its in-flight mark: inactive means free, and landing switches
// it off, which returns it to the pool.
void GameplayScreen::PearlPickedup(glm::vec3 pos) {
    GameObject* pool = pearlsIconsSet.Get();
    GameObject* icon = nullptr;
    // Stops at the first free icon. Without a pool or a counter label to fly to, the loop does not
    // run and the pearl is counted below without a flight.
    for (size_t i = 0; pool && PearlsLabel && i < pool->childCount() && !icon; ++i)
        if (!pool->GetChild(i)->activeSelf()) icon = pool->GetChild(i);
    if (!icon) {  // no icon to fly: the counter counts it at once
        ++pearlsShown_;
        ShowPearls();
        return;
    }
    glm::vec3 projected = Ui::WorldToScreen(pos);
    icon->SetActive(true);
    // The flight lasts 0.6 seconds, and the icon or the HUD may be destroyed meanwhile, so the
    // callback tests a handle to each.
    Handle<GameObject> flying(icon);
    Handle<GameplayScreen> self(this);
    glm::vec2 counter = RectTransform::Of(*PearlsLabel->gameObject()).screenPosition();
    UiTween::ScreenMove(RectTransform::Of(*icon), counter, 0.6f)
        .From(glm::vec2(projected.x, projected.y))
        .OnComplete([flying, self] {
            if (self) {
                ++self->pearlsShown_;
                self->ShowPearls();
            }
            if (flying) flying->SetActive(false);
        });
}

void GameplayScreen::ShowObstacleDestroyedMessage() {
    // The upper bound is exclusive, giving indexes 0 to 4 for the five words; it must change
    // together with the length of kPraise.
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
