/*
 * Fills the home screen from the stored progress and handles its buttons. Start runs LoadUI, which
 * takes over the stored start-longer purchases, lengthens the waiting mermaid for them and draws
 * the level row; LoadUpgradeUI redraws the prices, strength level and balance, and runs again
 * after each press of an upgrade button. The purchases themselves are made by Purchases.
 * START_LONG_CURRENT_TIMES is static and outlasts the screen, so LoadUI must set it before a
 * button tests it against the limit.
 */
#include "screens/HomeScreen.h"

#include <algorithm>
#include <string>

#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "mermaid/MermaidController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "presentation/AudioManager.h"
#include "progress/CoinManager.h"
#include "progress/LevelCycle.h"
#include "progress/Purchases.h"
#include "progress/SaveSystem.h"

namespace tt {
namespace {
void Write(const Handle<Label>& label, const std::string& text) {
    if (label) label->text = text;
}
int Balance() {
    CoinManager* wallet = CoinManager::Instance.Get();
    return wallet ? wallet->Coins() : 0;
}
}  // namespace

void HomeScreen::Reflect(Fields<HomeScreen>& f) {
    f.Field("tapToStartLabel", &HomeScreen::tapToStartLabel).Field("levelsContainers", &HomeScreen::levelsContainers)
        .Field("levelsProgressBar", &HomeScreen::levelsProgressBar).Field("levelLabel", &HomeScreen::levelLabel)
        .Field("coinsLabel", &HomeScreen::coinsLabel).Field("strengthLvlLabel", &HomeScreen::strengthLvlLabel)
        .Field("strengthLvlIndicator", &HomeScreen::strengthLvlIndicator)
        .Field("strengthUpgradeCostLabel", &HomeScreen::strengthUpgradeCostLabel)
        .Field("startLongerBtn", &HomeScreen::startLongerBtn).Field("startLongerCostLabel", &HomeScreen::startLongerCostLabel)
        .Field("currentLevelNb", &HomeScreen::currentLevelNb);
}

void HomeScreen::Start() { LoadUI(); }

void HomeScreen::LoadUI() {
    currentLevelNb = SaveSystem::GetCurrentTempLevel();
    // Start longer is stored until the run starts: purchases made before (then the shop was
    // visited, or the game restarted) lengthen the waiting mermaid again and count against this
    // screen's limit, so a new home screen allows the rest of the two.
    const int bought = SaveSystem::GetStartLongBought();
    SaveSystem::START_LONG_CURRENT_TIMES = bought;
    LengthenForStoredPurchases(bought);
    if (SaveSystem::START_LONG_CURRENT_TIMES >= SaveSystem::START_LONG_MAX_TIMES && startLongerBtn)
        startLongerBtn->SetActive(false);
    LoadUpgradeUI();
    Write(coinsLabel, std::to_string(Balance()));
    // The current level's place 1..5 in its group (levels 1..5, 6..10, ...).
    const int p = LevelCycle::PlaceInGroup(currentLevelNb);
    // Four gaps lie between five slots, each a quarter of the bar: place 1 gives 0, place 3 gives
    // 0.5 and place 5 gives 1.
    if (levelsProgressBar) levelsProgressBar->fillAmount = static_cast<float>(p - 1) * 0.25f;
    // The loop fills the first four slots and the shell uses index 4, so a shorter list stops
    // here; the labels and the bar are already written by then.
    if (levelsContainers.size() < 5) {
        Log::Error("HomeScreen: levelsContainers needs five slots");
        return;
    }
    for (int k = 0; k < 4; ++k) {
        GameObject* slot = levelsContainers[static_cast<size_t>(k)].Get();
        if (!slot || slot->childCount() < 2) {
            Log::Error("HomeScreen: level slot " + std::to_string(k) + " needs a mark and a number");
            continue;
        }
        // currentLevelNb - p + 1 is the group's first level. Level 8 has place 3, so the slots
        // read 6, 7, 8 and 9.
        if (Label* number = slot->GetChild(1)->GetComponent<Label>())
            number->text = std::to_string(currentLevelNb - p + 1 + k);
        // Marks run up to and including the current level: at place 3 the first three slots are
        // marked.
        slot->GetChild(0)->SetActive(k + 1 <= p);
    }
    // The shell level itself: its slot pulses.
    if (LevelCycle::IsShellLevel(currentLevelNb))
        if (GameObject* shell = levelsContainers[4].Get()) Tween::Scale(shell, 1.2f, 1.0f).SetLoops(-1, LoopType::Yoyo);
}

// One purchase can change the level, its price and the balance, so they are all read again
// together instead of being adjusted one by one.
void HomeScreen::LoadUpgradeUI() {
    Write(strengthLvlLabel, "LVL " + std::to_string(SaveSystem::GetStrengthLvl()));
    Write(strengthUpgradeCostLabel, std::to_string(SaveSystem::GetUpgradeCost()));
    Write(startLongerCostLabel, std::to_string(SaveSystem::START_LONG_UPGRADE_COST));
    Write(coinsLabel, std::to_string(Balance()));
    if (strengthLvlIndicator) strengthLvlIndicator->SetActive(SaveSystem::CheckUpgradeCost());
}

// Takes the total number of purchases, not the newly bought ones, and adds only the difference.
// With one already on the tail, a total of 2 adds one kStartLongerTail, and a repeated call with 2
// adds nothing.
void HomeScreen::LengthenForStoredPurchases(int bought) {
    MermaidController* mermaid = MermaidController::Instance.Get();
    if (!mermaid) return;
    // Each purchase lengthens a waiting mermaid once, however often a home screen is shown to her.
    if (dressedMermaid_.Get() != mermaid) {
        dressedMermaid_ = mermaid;
        // The count belongs to one mermaid; another one has none of the purchases on her tail yet,
        // so she gets the full total.
        purchasesOnTail_ = 0;
    }
    if (bought > purchasesOnTail_)
        mermaid->ChangeTailLength(kStartLongerTail * static_cast<float>(bought - purchasesOnTail_), true);
    // Keeps the higher number, so a smaller total passed later for the same mermaid cannot cause
    // purchases already on her tail to be added again.
    purchasesOnTail_ = std::max(purchasesOnTail_, bought);
}

void HomeScreen::StartGame() {
    AudioManager::Click();
    if (LevelManager* manager = LevelManager::Instance.Get())
        manager->LevelStart();
    else
        Log::Error("HomeScreen: the scene has no LevelManager");
}

void HomeScreen::OpenShop() {
    AudioManager::Click();
    GameManager::LoadShopScene();
}

void HomeScreen::UpgradeStrengthBtn() {
    if (Purchases::UpgradeStrength())
        AudioManager::Click();
    else
        AudioManager::ButtonFail();
    LoadUpgradeUI();
}

void HomeScreen::StartLongerBtn() {
    // At the limit the press buys nothing and makes no sound; the fail sound is for a purchase
    // that did not go through.
    if (SaveSystem::START_LONG_CURRENT_TIMES < SaveSystem::START_LONG_MAX_TIMES) {
        // The cost check comes first, and BuyStartLonger is not called when it fails.
        if (SaveSystem::CheckStartLongCost() && Purchases::BuyStartLonger()) {
            AudioManager::Click();
            // Raised only after the purchase succeeded, and before the call below, which needs the
            // new total.
            SaveSystem::START_LONG_CURRENT_TIMES += 1;
            LengthenForStoredPurchases(SaveSystem::START_LONG_CURRENT_TIMES);
        } else {
            AudioManager::ButtonFail();
        }
    }
    // Tested after the purchase, so the press that reaches the limit also hides the button.
    if (SaveSystem::START_LONG_CURRENT_TIMES >= SaveSystem::START_LONG_MAX_TIMES && startLongerBtn)
        startLongerBtn->SetActive(false);
    LoadUpgradeUI();
}

}  // namespace tt
