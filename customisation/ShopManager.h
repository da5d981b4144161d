// ShopManager: the shop scene ("ShopScene"). Three tabs (hair colours, the tail tab, tail
// patterns); the hair and pattern tabs hold a grid of choice buttons built from the unlock
// files, one per owned item in file order, padded with empty buttons to at least 14. A click
// selects the item, dresses the model in the scene and moves the selection marker; a hair
// colour that is not paid for is sold for its price in pearls. Closing loads the game scene.
// The hair grid is built the first time its tab is shown. It lists every hair colour of the
// catalogue: a colour the hair file does not hold is added to it unpaid, so the shop offers it.
// Entries whose ID is no row of the catalogue are skipped (CharacterManager::CatalogueEntries).
// The choice button template: a Button on its root, child 0 an image for the item's thumbnail,
// child 1 the selection marker, and optionally child 2 a price tag with a label, shown on the
// hair colours for sale.
// Depends on: core, content, tween, ui; CharacterManager, CharacterModel, SaveData, CoinManager.
#pragma once
#include "platform/content/Assets.h"
#include "platform/content/Reflect.h"
#include "platform/content/Template.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace tt {

struct HairMaterial;
struct UnlockEntry;

class ShopManager : public Component {
public:
    static constexpr int kMinButtons = 14;          // a grid always holds at least this many buttons
    static constexpr float kTabTweenSeconds = 0.5f; // tab buttons grow or shrink over this
    static constexpr float kIdleTabScale = 0.82f;   // scale of the tab buttons not shown
    static constexpr float kToastSeconds = 3.0f;    // the shop's messages stay this long

    Handle<Label> coinsLabel;               // the wallet's balance
    Handle<GameObject> hairPanelButton;     // tab button of the hair colours
    Handle<GameObject> hairPanel;           // hair tab: child 0 is the grid, it carries a scroll view
    Handle<GameObject> tailPanelButton;     // tab button of the tail tab
    Handle<GameObject> tailPanel;           // tail tab, authored content, with a scroll view
    Handle<GameObject> patternPanelButton;  // tab button of the tail patterns
    Handle<GameObject> patternPanel;        // pattern tab: child 0 is the grid, it carries a scroll view
    AssetRef<Template> choiceBtnPrefab;     // the choice button

    // Button operations.
    void LoadHairPanel();
    void LoadTailPanel();
    void LoadPatternPanel();
    void ChangeSkin(int skinID);
    void CloseShop();

    // Whether the hair grid has been built in this scene.
    bool hairGridBuilt() const { return hairGridBuilt_; }

    void Start() override;
    static void Reflect(Fields<ShopManager>& f);

private:
    void ShowPanel(GameObject* shownButton, GameObject* shown);
    void LoadPearls();
    void LoadAvailablePatterns();
    void LoadAvailableHairs();
    void ClearSelectedButton(GameObject* grid);
    // A choice button under `grid`: child 0 shown with `thumb`, the marker as `marked`.
    GameObject* AddItemButton(GameObject* grid, const AssetRef<Sprite>& thumb, bool marked);
    void AddEmptyButtons(GameObject* grid, int itemButtons);
    void OnPatternClicked(const UnlockEntry& entry, Handle<GameObject> button, Handle<GameObject> grid);
    void OnHairClicked(const UnlockEntry& entry, const HairMaterial& row, Handle<GameObject> button,
                       Handle<GameObject> grid);

    bool hairGridBuilt_ = false;  // the hair tab shows its grid once built on its first showing
};

}  // namespace tt
