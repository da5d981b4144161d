// WinScreenManager: the level-complete screen. On its first frame it shows the reward the run
// paid as it was won (winReward + 2 x pearls x multiplier, pearls counted as at least 1), the
// balance from before it, the score, the level's place in its group of five and the bar towards the group's
// new tail. Its continue button advances the running level, reports the level-up, saves the high
// score and, after a flight of pearl icons, reloads the game scene or, on a shell level (the
// fifth of a group), opens the prize scene; the gift buttons open the gift shell screen.
// Each win screen is left once: after the first press of continue or a gift button the buttons
// do nothing, so the level cannot advance twice. On a shell level the prize is recorded right
// after the level advance, so a press or a kill during the flight cannot lose it.
// Depends on: core, content, tween, ui, services; SaveSystem, LevelCycle, CoinManager, the run of
// LevelManager, PrizesManager, CharacterManager, GameManager, UIManager and AudioManager.
#pragma once
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "game/Level.h"
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIImage.h"

namespace tt {

// The pearl icons' flight of the reward screens: every child of `pool`, the i-th after i x 0.1 s,
// shows, jumps to the screen point `from` and flies in 0.6 s to `target`, and hides on landing;
// `onLastLanded` runs when the last child lands (at once when the pool is empty).
void FlyPearlIcons(GameObject* pool, glm::vec2 from, GameObject* target, std::function<void()> onLastLanded = {});

class WinScreenManager : public Component {
public:
    Handle<Label> lvlCompletedLabel;                  // caption whose "%n" becomes the level number
    Handle<Label> youWinLabel;                        // caption of the template; not written here
    Handle<Label> coinsLabel;                         // balance before the reward; the icons fly to it
    Handle<Label> rewardAmountLabel;                  // "+" and the reward
    Handle<Label> highScoreLabel;                     // "SCORE: " and the run's score
    Handle<UIImage> winBg;                            // backdrop that spins slowly
    Handle<Button> continueBtn;                       // the icons fly from it
    Handle<Button> getGiftBtn;                        // of the template; not touched here
    std::vector<Handle<GameObject>> levelsContainers; // 0..3 the group's first four slots, 4 the shell level
    Handle<UIImage> levelsProgressBar;                // progress through the group
    Handle<UIImage> fillImage;                        // template picture; not touched here
    Handle<UIImage> checkImage1;                      // template picture; not touched here
    Handle<UIImage> checkImage2;                      // template picture; not touched here
    Handle<UIImage> checkImage3;                      // template picture; not touched here
    Handle<GameObject> pearlsIconsSet;                // parent of the icons that fly on continue
    Handle<GameObject> firstStepContainer;            // template group; not touched here
    Handle<GameObject> rewardContainer;               // template group; not touched here
    Handle<GameObject> giftContainer;                 // template group; not touched here
    Handle<UIImage> giftImage;                        // picture of the group's prize
    Handle<UIImage> newTailProgressOn;                // bar towards the group's new tail
    Handle<Label> newTailProgressLabel;               // that bar's percentage
    const Level* _level = nullptr;                    // the level just played
    bool isShellRewardLevel = false;                  // the level just played is the fifth of its group
    int rewardAmount = 0;                             // the pearls paid for this win
    bool _left = false;                               // continue or a gift button was pressed: the rest do nothing

    // Button operations.
    void ContinueButtonClick();
    void GetGiftButtonClick();
    void NoThanksGiftButtonClick();

    void Start() override;
    void Update() override;
    static void Reflect(Fields<WinScreenManager>& f);

private:
    void FlyPearlIcons();
    // The end of the continue sequence: the next level, or the prize scene on a shell level.
    void Finish();
};

}  // namespace tt
