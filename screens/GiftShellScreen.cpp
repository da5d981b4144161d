/*
 * Lets the player open three shells and pays for each as it opens. SelectShell does the whole
 * step: it finds the shell, marks it open, pays the wallet, then starts the label count and the
 * icon flight, which are only display. The opened content's active flag marks a shell as used, and
 * selectedShellsCount limits the total and brings up the continue button.
 */
#include "screens/GiftShellScreen.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "presentation/AudioManager.h"
#include "progress/CoinManager.h"
#include "screens/WinScreenManager.h"

namespace tt {

void GiftShellScreen::Start() { LoadUI(); }

void GiftShellScreen::LoadUI() {
    CoinManager* wallet = CoinManager::Instance.Get();
    if (coinsLabel) coinsLabel->text = std::to_string(wallet ? wallet->Coins() : 0);
}

// Shells are numbered from 1, so shell 3 is child 2; a number outside the row is logged and pays
// nothing.
void GiftShellScreen::SelectShell(int _nb) {
    GameObject* shells = shellsContainer.Get();
    GameObject* shell = shells && _nb >= 1 && static_cast<size_t>(_nb) <= shells->childCount()
                            ? shells->GetChild(static_cast<size_t>(_nb - 1))
                            : nullptr;
    if (!shell || shell->childCount() == 0) {
        Log::Error("GiftShellScreen: there is no shell " + std::to_string(_nb) + " with an opened content");
        return;
    }
    GameObject* content = shell->GetChild(0);
    // An open shell has paid already; its button is off too, this stops scripted presses.
    if (selectedShellsCount <= 2 && !content->activeSelf()) {
        selectedShellsCount += 1;
        AudioManager::CoinsSfx();
        content->SetActive(true);
        if (Button* button = shell->GetComponent<Button>()) button->interactable = false;
        const int amount = Random::Range(10, 100);
        if (content->childCount() > 1)
            if (Label* found = content->GetChild(1)->GetComponent<Label>()) found->text = std::to_string(amount);
        CoinManager* wallet = CoinManager::Instance.Get();
        // The balance is read before Earn so that the label can count up from it: with 250 in the
        // wallet and 40 found it runs from 250 to 290.
        const int old = wallet ? wallet->Coins() : 0;
        if (wallet) wallet->Earn(amount);
        if (Label* label = coinsLabel.Get()) {
            // The count runs for a second, so the callback tests a handle in case the label is
            // gone by then.
            Handle<Label> counter(label);
            Tween::Count(label->gameObject(), old, old + amount, 1.0f, [counter](int v) {
                if (counter) counter->text = std::to_string(v);
            });
        }
        FlyPearlIcons(pearlsIconsContainer.Get(), RectTransform::Of(*content).screenPosition(),
                      coinsLabel ? coinsLabel->gameObject() : nullptr);
    }
    if (selectedShellsCount == 3)
        if (GameObject* button = continueBtn.Get()) button->SetActive(true);
}

void GiftShellScreen::ContinueBtn() {
    AudioManager::Click();
    Runtime::LoadScene(0);
}

}  // namespace tt
