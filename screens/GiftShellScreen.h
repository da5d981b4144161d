// GiftShellScreen: a row of closed shells of which the player opens three; each pays a random 10
// to 99 pearls into the wallet, shows the amount in the shell, counts the wallet label up and
// sends the pearl icons flying to it. After the third shell the continue button shows; it loads
// the game scene. Shown in the game scene (from the win screen's gift buttons) and in the prize
// scene. An opened shell takes no more presses, so no shell pays twice.
// Depends on: core, content, tween, ui; CoinManager and AudioManager by Instance.
#pragma once
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace tt {

class GiftShellScreen : public Component {
public:
    Handle<GameObject> continueBtn;          // hidden in the template until three shells are open
    Handle<Label> coinsLabel;                // the wallet, counting up; the icons fly to it
    Handle<GameObject> shellsContainer;      // shell k is child k-1; its child 0 the opened content, whose child 1 the amount label
    Handle<GameObject> pearlsIconsContainer; // the icons that fly on every opened shell
    int selectedShellsCount = 0;             // shells opened so far, at most 3

    // Button operations.
    void SelectShell(int _nb);
    void ContinueBtn();

    void Start() override;
    static void Reflect(Fields<GiftShellScreen>& f) {
        f.Field("continueBtn", &GiftShellScreen::continueBtn).Field("coinsLabel", &GiftShellScreen::coinsLabel)
            .Field("shellsContainer", &GiftShellScreen::shellsContainer)
            .Field("pearlsIconsContainer", &GiftShellScreen::pearlsIconsContainer)
            .Field("selectedShellsCount", &GiftShellScreen::selectedShellsCount);
    }

private:
    void LoadUI();
};

}  // namespace tt
