/*
 * Turns the saved unlocks into grids of buttons and carries out their clicks. Start fills the
 * pattern grid at once, while the hair grid waits for the first LoadHairPanel. A click on an owned
 * item stores the choice in CharacterManager, then has CharacterModel dress from it, then moves
 * the marker. Buying a hair colour goes through Purchases instead, after which the balance and the
 * whole hair grid are loaded again. Each button's click holds its own copy of the unlock entry, so
 * a changed entry needs a new button.
 */
#include "customisation/ShopManager.h"

#include <algorithm>
#include <string>

#include "customisation/CharacterManager.h"
#include "customisation/CharacterModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIImage.h"
#include "progress/CoinManager.h"
#include "progress/Purchases.h"
#include "progress/SaveData.h"
#include "screens/SettingsMenu.h"

namespace tt {
namespace {

// Gives null for an unset panel or one without children; both grid builders test for that before
// they touch anything.
GameObject* GridOf(const Handle<GameObject>& panel) {
    return panel && panel->childCount() > 0 ? panel->GetChild(0) : nullptr;
}

// The count and the indices are read again on each pass, so this relies on Destroy leaving the
// child list as it is while the loop runs.
void DestroyChildren(GameObject* grid) {
    for (size_t i = 0; i < grid->childCount(); ++i) grid->scene().Destroy(grid->GetChild(i));
}

// Accepts null because the clicks pass handles whose button may be gone. A template with fewer
// than two children simply has no marker.
void SetMarker(GameObject* button, bool shown) {
    if (button && button->childCount() > 1) button->GetChild(1)->SetActive(shown);
}

// The price tag (child 2, when the template has one) of a hair colour for sale.
void ShowPrice(GameObject* button, int price) {
    // Without a tag the colour is still for sale: the click reads the price from the catalogue
    // row, not from the label.
    if (button->childCount() < 3) return;
    GameObject* tag = button->GetChild(2);
    tag->SetActive(true);
    if (auto* label = tag->GetComponentInChildren<Label>()) label->text = std::to_string(price);
}

void ScaleTab(const Handle<GameObject>& tab, float scale) {
    if (tab) Tween::Scale(tab.Get(), scale, ShopManager::kTabTweenSeconds);
}

}  // namespace

void ShopManager::Reflect(Fields<ShopManager>& f) {
    f.Field("coinsLabel", &ShopManager::coinsLabel)
        .Field("hairPanelButton", &ShopManager::hairPanelButton)
        .Field("hairPanel", &ShopManager::hairPanel)
        .Field("tailPanelButton", &ShopManager::tailPanelButton)
        .Field("tailPanel", &ShopManager::tailPanel)
        .Field("patternPanelButton", &ShopManager::patternPanelButton)
        .Field("patternPanel", &ShopManager::patternPanel)
        .Field("choiceBtnPrefab", &ShopManager::choiceBtnPrefab);
}

void ShopManager::Start() {
    SettingsMenu::ApplySound();
    LoadPearls();
    LoadAvailablePatterns();
}

// --- tabs ---

void ShopManager::LoadHairPanel() {
    // The panel is shown before its grid is built. Later showings skip the build and keep the
    // buttons, so a change to the hair file must call LoadAvailableHairs itself, as a purchase
    // does.
    ShowPanel(hairPanelButton.Get(), hairPanel.Get());
    if (!hairGridBuilt_) LoadAvailableHairs();
}

void ShopManager::LoadTailPanel() { ShowPanel(tailPanelButton.Get(), tailPanel.Get()); }

void ShopManager::LoadPatternPanel() { ShowPanel(patternPanelButton.Get(), patternPanel.Get()); }

// Panels and tab buttons are matched by pointer, so exactly the given pair is brought forward.
// With a null panel, the panels that are set are all hidden.
void ShopManager::ShowPanel(GameObject* shownButton, GameObject* shown) {
    for (const Handle<GameObject>* tab : {&hairPanelButton, &tailPanelButton, &patternPanelButton})
        ScaleTab(*tab, tab->Get() == shownButton ? 1.0f : kIdleTabScale);
    for (const Handle<GameObject>* panel : {&hairPanel, &tailPanel, &patternPanel})
        if (*panel) (*panel)->SetActive(panel->Get() == shown);
    // Drops the scroll position left from an earlier visit to this tab.
    if (shown)
        if (auto* scroll = shown->GetComponent<ScrollView>()) scroll->SetNormalizedPosition(0.0f);
}

// The choice is stored first because LoadSkinMaterial is not told the ID and so has to find the
// current skin itself.
void ShopManager::ChangeSkin(int skinID) {
    if (CharacterManager::Instance) CharacterManager::Instance->SetCurrentSkin(skinID);
    if (CharacterModel::Instance) CharacterModel::Instance->LoadSkinMaterial();
}

// Build index 0 is the game scene, the same entry whose file CheckGameRules reads.
void ShopManager::CloseShop() { Runtime::LoadScene(0); }

// Copies the balance once; the label does not follow the wallet, so whatever spends pearls here
// must call this again.
void ShopManager::LoadPearls() {
    if (coinsLabel && CoinManager::Instance) coinsLabel->text = std::to_string(CoinManager::Instance->Coins());
}

// --- grids ---

GameObject* ShopManager::AddItemButton(GameObject* grid, const AssetRef<Sprite>& thumb, bool marked) {
    // The template is dereferenced without a test, so callers must have checked choiceBtnPrefab.
    // They also set the click themselves, as the button comes back without one from here.
    GameObject* button = Instantiate(*choiceBtnPrefab, grid);
    if (button->childCount() > 0) {
        GameObject* picture = button->GetChild(0);
        picture->SetActive(true);
        if (auto* image = picture->GetComponent<UIImage>()) image->sprite = thumb;
    }
    SetMarker(button, marked);
    return button;
}

void ShopManager::AddEmptyButtons(GameObject* grid, int itemButtons) {
    // Counts on from the item buttons: with 5 items, i runs from 5 to 13 and adds 9 fillers; with
    // 14 or more it adds none.
    for (int i = itemButtons; i < kMinButtons; ++i) Instantiate(*choiceBtnPrefab, grid);
}

void ShopManager::ClearSelectedButton(GameObject* grid) {
    if (!grid) return;
    for (size_t i = 0; i < grid->childCount(); ++i) SetMarker(grid->GetChild(i), false);
}

void ShopManager::LoadAvailablePatterns() {
    GameObject* grid = GridOf(patternPanel);
    CharacterManager* manager = CharacterManager::Instance.Get();
    // Leaves before DestroyChildren, so when something is missing the grid keeps the children it
    // already has.
    if (!grid || !manager || !choiceBtnPrefab) return;
    DestroyChildren(grid);
    const std::optional<UnlockedPatterns> entries = SaveData::ReadUnlockedPatternsFromJson();
    const Pattern* current = manager->GetCurrentTailPattern();
    int n = 0;
    if (entries) {
        // Only catalogue rows get buttons, whatever the file holds (one per ID once read).
        const std::vector<UnlockEntry> owned = manager->CatalogueEntries(*entries);
        for (const UnlockEntry& entry : owned) {
            const Pattern* pattern = manager->GetTailPattern(entry.ID);
            GameObject* button = AddItemButton(grid, pattern ? pattern->thumb : AssetRef<Sprite>{},
                                               current && entry.ID == current->ID);
            // The click outlives this call, so it keeps handles to the shop, button and grid and
            // can test them, where raw pointers could dangle.
            Handle<GameObject> self(button), gridHandle(grid);
            button->GetComponent<Button>()->SetOnClick([shop = Handle<ShopManager>(this), entry, self, gridHandle] {
                if (shop) shop->OnPatternClicked(entry, self, gridHandle);
            });
            Log::Info("from file");
        }
        n = static_cast<int>(owned.size());
    } else {
        // Nothing could be read, so pattern 0 is recorded as the one owned and its button is built
        // here. The click needs no captures because the ID is fixed.
        SaveData::AddAvailablePattern(0, true, false);
        GameObject* button = Instantiate(*choiceBtnPrefab, grid);
        if (button->childCount() > 0) {
            button->GetChild(0)->SetActive(true);
            const Pattern* first = manager->GetTailPattern(0);
            if (auto* image = button->GetChild(0)->GetComponent<UIImage>(); image && first) image->sprite = first->thumb;
        }
        // The first pattern's button selects it and leaves the marker as the template has it.
        button->GetComponent<Button>()->SetOnClick([] {
            if (CharacterManager::Instance) CharacterManager::Instance->SetCurrentTailPattern(0);
            if (CharacterModel::Instance) CharacterModel::Instance->LoadTailPattern(nullptr);
        });
        Log::Info("from default");
        n = 1;
    }
    // The default branch sets n to 1, so 13 fillers follow its single button.
    AddEmptyButtons(grid, n);
}

void ShopManager::OnPatternClicked(const UnlockEntry& entry, Handle<GameObject> button,
                                   Handle<GameObject> grid) {
    if (CharacterManager::Instance) CharacterManager::Instance->SetCurrentTailPattern(entry.ID);
    if (CharacterModel::Instance) CharacterModel::Instance->LoadTailPattern(nullptr);
    // Clearing the whole grid before marking the clicked button leaves one marker, whichever
    // button had it before.
    ClearSelectedButton(grid.Get());
    SetMarker(button.Get(), true);
}

void ShopManager::LoadAvailableHairs() {
    GameObject* grid = GridOf(hairPanel);
    CharacterManager* manager = CharacterManager::Instance.Get();
    if (!grid || !manager || !choiceBtnPrefab) return;
    // Set only past the test above, so a first showing that lacked the manager, grid or template
    // tries again next time.
    hairGridBuilt_ = true;
    DestroyChildren(grid);
    // A fresh install owns the first colour; every other colour of the catalogue is offered
    // unpaid until it is bought. The file is written once, only when it gains entries.
    std::optional<UnlockedHairMaterials> read = SaveData::ReadUnlockedHairMaterialsFromJson();
    UnlockedHairMaterials file = read.value_or(UnlockedHairMaterials{});
    // Starts true when nothing was read, so the first colour is saved even if the loop below finds
    // nothing to add.
    bool grown = !read;
    if (!read) file.patterns.push_back({0, true, false});
    // Missing colours go to the end of the list: with four catalogue rows and a file holding 0 and
    // 2, IDs 1 and 3 are appended unpaid and the buttons stand in the order 0, 2, 1, 3.
    for (int id = 0; id < static_cast<int>(manager->hairsMaterial.size()); ++id) {
        const bool held = std::any_of(file.patterns.begin(), file.patterns.end(),
                                      [&](const UnlockEntry& e) { return e.ID == id; });
        if (held) continue;
        file.patterns.push_back({id, false, false});
        grown = true;
    }
    if (grown) SaveData::SaveUnlockedHairMaterialsToJson(file);
    const HairMaterial* current = manager->GetCurrentHairMaterial();
    // With no current colour the marker falls to colour 0, which a fresh file holds as paid.
    const int selected = current ? current->ID : 0;
    const std::vector<UnlockEntry> entries = manager->CatalogueEntries(file);
    for (const UnlockEntry& entry : entries) {
        // CatalogueEntries has dropped IDs that are no row, so the ID can index the list directly.
        // The row is copied because the click keeps it after this loop ends.
        const HairMaterial row = manager->hairsMaterial[static_cast<size_t>(entry.ID)];
        GameObject* button = AddItemButton(grid, row.thumb, entry.ID == selected);
        if (!entry.paid) ShowPrice(button, row.price);
        Handle<GameObject> self(button), gridHandle(grid);
        button->GetComponent<Button>()->SetOnClick([shop = Handle<ShopManager>(this), entry, row, self, gridHandle] {
            if (shop) shop->OnHairClicked(entry, row, self, gridHandle);
        });
    }
    AddEmptyButtons(grid, static_cast<int>(entries.size()));
}

void ShopManager::OnHairClicked(const UnlockEntry& entry, const HairMaterial& row, Handle<GameObject> button,
                                Handle<GameObject> grid) {
    // Copied because entry belongs to the click of the button, which LoadAvailableHairs destroys
    // after a purchase, and the ID is still logged at the end.
    const int i = entry.ID;
    if (entry.paid) {
        if (CharacterManager::Instance) CharacterManager::Instance->SetCurrentHairMaterial(i);
        if (CharacterModel::Instance) CharacterModel::Instance->LoadHairMaterial(nullptr);
        ClearSelectedButton(grid.Get());
        // A balance equal to the price is enough: 50 pearls buy a colour costing 50, while 49
        // bring the toast. A missing wallet is treated as too few pearls.
        SetMarker(button.Get(), true);
    } else if (!CoinManager::Instance || CoinManager::Instance->Coins() < row.price) {
        Toast::Show("Not Enough Pearls!", kToastSeconds, ToastColor::Red);
        Log::Info("Not enough money ");
    } else {
        // The pearls, the paid entry and the selection are one saved change: a purchase that
        // cannot be saved is refused by the wallet (with its toast) and nothing shows as bought.
        if (Purchases::BuyHairColour(i, row.price, CharacterManager::PPK_CURRENT_HAIR_MATERIAL)) {
            if (CharacterModel::Instance) CharacterModel::Instance->LoadHairMaterial(nullptr);
            SetMarker(button.Get(), true);
            LoadPearls();
            // The old button's click still holds the unpaid entry and would sell the colour again.
            // Building the grid anew gives it a paid entry, removes the price and marks the new
            // selection.
            LoadAvailableHairs();
            Toast::Show("New Hair Unlocked!", kToastSeconds, ToastColor::Green);
        }
    }
    Log::Info("Hair ID clicked: " + std::to_string(i));
}

}  // namespace tt
