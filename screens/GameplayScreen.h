// GameplayScreen: the HUD while the mermaid swims: the current and next level numbers with a bar
// of the path travelled, the pearl counter, the tail number that floats beside the mermaid, the
// rush meter and a praise word when an obstacle with health is smashed. It shows the run's state
// and animates it, and decides nothing: a pearl the run took flies as an icon from a fixed pool
// to the counter, which counts it on landing (at once when every icon is in flight); the meter
// shows the run's rush meter and rush mode as the run raises them.
// The static Instance is the HUD created last and outlives it; reach the HUD through Live(),
// which is null once that HUD is gone or going:
//   if (GameplayScreen* hud = GameplayScreen::Live()) hud->ShowObstacleDestroyedMessage();
// Depends on: core, content, tween, ui; the run of LevelManager, the mermaid (the tail number's
// anchor), SaveSystem and CoinManager.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/LevelManager.h"
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIImage.h"

namespace tt {

class GameplayScreen : public Component {
public:
    static inline Handle<GameplayScreen> Instance;  // the HUD created last; empty once it is destroyed

    Handle<Label> CurrentLevelLabel;          // the running level number
    Handle<Label> NextLevelLabel;             // the running level number + 1
    Handle<Label> ScoreLabel;                 // the tail number, floating beside the mermaid
    Handle<Label> PearlsLabel;                // wallet at the start of the run plus the pearls shown landed since
    Handle<UIImage> levelProgress;            // bar of the path travelled
    Handle<UIImage> swipeIndicator;           // the swipe hint
    Handle<UIImage> RushProgressContainer;    // the rush meter's frame; hidden while the meter is empty
    Handle<UIImage> RushOnProgress;           // the rush meter's fill; its parent shakes during rush mode
    Handle<UIImage> RushFireOn;               // fire shown during rush mode
    Color rushProgressColor{0.2f, 0.85f, 1.0f, 1.0f};        // the meter's normal colour
    Color rushProgressSecondColor{1.0f, 0.45f, 0.15f, 1.0f}; // the colour it flashes towards in rush mode
    Handle<Label> RushModeLabel;              // the rush-mode caption
    Handle<Label> ScreenMessageLabel;         // the praise word
    Handle<GameObject> pearlsIconsSet;        // parent of the pool of pearl icons, all inactive in the template
    TweenHandle scoreLabelTween;              // the tail number's shake started on the first frame

    // Instance while its HUD is live and not about to be destroyed.
    static GameplayScreen* Live();

    void UpdateProgress(float progress, bool animated = false);
    void UpdateScore(int score);
    // Shows the meter at `fill` (0..1), animated over `_duration` seconds.
    void UpdateRushProgress(float fill, float _duration = 0.2f);
    // Flies a free icon from the pearl's screen point to the counter, which counts it on
    // landing; with every icon in flight it counts at once.
    void PearlPickedup(glm::vec3 pos);
    void ShowObstacleDestroyedMessage();
    void HideTailNumber();
    // Hides the swipe hint after 5 s (for content that wants the hint to go by itself).
    void HideSwipeIndicator();
    bool isRushRunning() const { return _rushRunning; }

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(Fields<GameplayScreen>& f);

private:
    // The screen point of the mermaid's tail-number anchor; false when there is none.
    static bool TailNumberPoint(glm::vec2& point);
    void ShowPearls();
    void StartRush();
    void EndRush();
    void ListenToRun();
    Routine HideSwipeIndicatorRoutine();

    bool _rushRunning = false;  // the meter shows rush mode
    TweenHandle _rushFlash;     // the meter's colour flash while rush mode lasts
    int walletAtStart_ = 0;     // the wallet's balance on the HUD's first frame
    int pearlsShown_ = 0;       // pearls the counter has counted: landed icons and those without one
    RunListener run_;           // its subscriptions on the run's events
};

}  // namespace tt
