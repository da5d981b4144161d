// HomeScreen: the screen the game scene opens on. It shows where the current level stands in
// its group of five, the pearl wallet, and the two upgrades bought before a run: the lasting
// strength level and start longer (a longer tail for the coming run only, at most two stored
// purchases at a time). A start-longer purchase is stored until the run starts, so the waiting
// mermaid shows the longer tail whenever this screen is shown, even after a visit of the shop.
// Its buttons start the run and open the shop.
// Depends on: core, content, tween, ui; SaveSystem (levels, upgrades), CoinManager, LevelManager
// and AudioManager by Instance or static operations.
#pragma once
#include <vector>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIImage.h"

namespace tt {

class MermaidController;

class HomeScreen : public Component {
public:
    static constexpr float kStartLongerTail = 0.5f;  // tail added per start-longer purchase
    Handle<GameObject> tapToStartLabel;               // the tap-to-start prompt; animated by the template alone
    std::vector<Handle<GameObject>> levelsContainers; // the group's slots: 0..3 with a mark (child 0) and a number (child 1), 4 the shell level
    Handle<UIImage> levelsProgressBar;                // progress through the group
    Handle<Label> levelLabel;                         // caption of the template; not written here
    Handle<Label> coinsLabel;                         // the wallet's pearl count
    Handle<Label> strengthLvlLabel;                   // "LVL " and the strength level
    Handle<GameObject> strengthLvlIndicator;          // shown while the wallet can pay the next strength level
    Handle<Label> strengthUpgradeCostLabel;           // price of the next strength level
    Handle<GameObject> startLongerBtn;                // hidden once this showing's purchases are used up
    Handle<Label> startLongerCostLabel;               // price of one start-longer purchase
    int currentLevelNb = 1;                           // the running level number, read on the first frame

    // Button operations.
    void StartGame();
    void OpenShop();
    void UpgradeStrengthBtn();
    void StartLongerBtn();
    // Refreshes the upgrade area and the wallet label.
    void LoadUpgradeUI();

    void Start() override;
    static void Reflect(Fields<HomeScreen>& f);

private:
    void LoadUI();
    // Gives the waiting mermaid the longer tail of `bought` stored purchases, adding only what
    // she does not have yet.
    static void LengthenForStoredPurchases(int bought);

    static inline Handle<MermaidController> dressedMermaid_;  // the mermaid the purchases were added to
    static inline int purchasesOnTail_ = 0;                     // how many purchases her tail shows
};

}  // namespace tt
