// The shop: its first opening on a fresh install, pattern and hair grids built from the unlock
// files and padded to 14 buttons, clicks that move the marker and dress the model, the hair
// purchase at and below the price, the hair grid's first build with every catalogue colour, and
// entries outside the catalogue. The choice button is the shipped template.
#include <filesystem>
#include <functional>

#include "customisation/ShopManager.h"
#include "platform/content/Assets.h"
#include "platform/render/RegisterRender.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/tween/RegisterTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIImage.h"
#include "progress/CoinManager.h"
#include "progress/SaveData.h"
#include "tests/customisation/CatalogueFixture.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace tt::test {
namespace {
namespace fs = std::filesystem;

// Tests write their unlock files and preferences first and only then call OpenShop, because the
// shop reads them while it builds its grids. For that reason SetUp prepares just the asset root
// and the registrations.
class ShopManagerTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // OpenShop loads the choice button from templates/shop under this root, so the root has to
        // be set before a shop is opened.
        Assets::SetRoot(std::filesystem::path(TT_SOURCE_DIR) / "assets");
        RegisterTemplateLoader();
        RegisterRenderTypes();
        RegisterTweenTypes();
        RegisterUiTypes();
        // Toast state is static and outlives a test, so an older message could otherwise break a
        // test that expects no toast.
        Toast::Clear();
    }

    // The catalogue, the model, a wallet with `pearls`, and the shop with its three tabs.
    void OpenShop(int pearls, int patterns = 11, int hairColours = 6) {
        // Stored before the CoinManager is added, so the wallet starts from this balance.
        PreferenceStore::SetInt(CoinManager::PPK_COINS, pearls);
        MakeCatalogue(patterns, hairColours);
        // Thumbnails named after their row, so the buttons can be told apart.
        for (auto& p : manager->tailPatterns) p.thumb = {"pattern " + std::to_string(p.ID), std::make_shared<Sprite>()};
        // The names must be in place before the first frame builds the pattern grid. Layout reads
        // them back through the sprite path, so "hair 3" identifies the button of colour 3
        // wherever it sits.
        for (auto& h : manager->hairsMaterial) h.thumb = {"hair " + std::to_string(h.ID), std::make_shared<Sprite>()};
        MakeModel();
        wallet = scene().CreateObject("Wallet")->AddComponent<CoinManager>();
        GameObject* root = scene().CreateObject("Shop");
        shop = root->AddComponent<ShopManager>();
        shop->coinsLabel = scene().CreateObject("Coins", root)->AddComponent<Label>();
        // The grid is the panel's only child, which lets PatternGrid and HairGrid fetch it as
        // child 0. The tail panel gets none.
        auto panel = [&](const char* name, bool withGrid) {
            GameObject* p = scene().CreateObject(name, root);
            p->AddComponent<ScrollView>();
            if (withGrid) scene().CreateObject("Grid", p);
            return p;
        };
        shop->hairPanelButton = scene().CreateObject("HairTab", root);
        shop->hairPanel = panel("HairPanel", true);
        shop->tailPanelButton = scene().CreateObject("TailTab", root);
        shop->tailPanel = panel("TailPanel", false);
        shop->patternPanelButton = scene().CreateObject("PatternTab", root);
        shop->patternPanel = panel("PatternPanel", true);
        shop->choiceBtnPrefab = Assets::Load<Template>("templates/shop/ChoiceButton.json");
        // The first frame fills the coins label and builds the pattern grid, so every field of the
        // shop must be assigned by now. The hair grid waits for LoadHairPanel.
        Frames(1);
    }

    GameObject* PatternGrid() const { return shop->patternPanel->GetChild(0); }
    GameObject* HairGrid() const { return shop->hairPanel->GetChild(0); }

    // The live buttons of a grid (those a rebuild destroyed are gone after its frame).
    static std::vector<GameObject*> Buttons(GameObject* grid) {
        // A destroyed child stays in the list until its frame ends. Leaving it out keeps the
        // returned indexes equal to positions in the current grid, also just after a rebuild.
        std::vector<GameObject*> out;
        for (size_t i = 0; i < grid->childCount(); ++i)
            if (!grid->GetChild(i)->destroyPending()) out.push_back(grid->GetChild(i));
        return out;
    }
    static std::string Thumb(GameObject* button) {
        // In the choice button template, child 0 is the picture, child 1 the marker and child 2
        // the price tag. These helpers depend on that order. A hidden picture counts as no
        // thumbnail.
        GameObject* picture = button->GetChild(0);
        return picture->activeSelf() ? picture->GetComponent<UIImage>()->sprite.path : "";
    }
    static bool Marked(GameObject* button) { return button->GetChild(1)->activeSelf(); }
    // Thumbnails of the item buttons and the number of empty ones.
    static std::pair<std::vector<std::string>, int> Layout(GameObject* grid) {
        // An empty button has no click action, no picture and no marker. One that lacks the action
        // but shows a picture or marker lands in neither result, so the totals fall short of 14
        // and the test fails.
        std::pair<std::vector<std::string>, int> out;
        for (GameObject* b : Buttons(grid)) {
            if (b->GetComponent<Button>()->hasClickAction())
                out.first.push_back(Thumb(b));
            else if (Thumb(b).empty() && !Marked(b))
                ++out.second;
        }
        return out;
    }
    // Returns every marked position, not just the first, so a marker left behind on the old button
    // is caught as well.
    static std::vector<int> MarkedAt(GameObject* grid) {
        std::vector<int> out;
        auto buttons = Buttons(grid);
        for (size_t i = 0; i < buttons.size(); ++i)
            if (Marked(buttons[i])) out.push_back(static_cast<int>(i));
        return out;
    }
    // The frame after the press lets buttons destroyed by a rebuild disappear. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void Click(GameObject* button) {
        ASSERT_TRUE(button->GetComponent<Button>()->Press());
        Frames(1);
    }
    // value() throws when there is no readable file, so call this only once a hair file has been
    // written.
    static UnlockedHairMaterials HairFile() { return SaveData::ReadUnlockedHairMaterialsFromJson().value(); }

    // Both point at components of the current scene and are set afresh by each OpenShop. After
    // ReloadEmpty they must not be used until the shop is opened again.
    CoinManager* wallet = nullptr;
    ShopManager* shop = nullptr;
};

TEST_F(ShopManagerTest, FirstOpeningOnAFreshInstall) {
    ASSERT_FALSE(SaveData::ReadUnlockedPatternsFromJson()) << "a fresh install owns no pattern file";
    OpenShop(120);
    EXPECT_EQ(shop->coinsLabel->text, "120");
    // The opening itself wrote the file: it was absent before OpenShop and now holds pattern 0,
    // paid. One item and 13 empty buttons make the 14.
    auto owned = SaveData::ReadUnlockedPatternsFromJson();
    ASSERT_TRUE(owned);
    ASSERT_EQ(owned->patterns.size(), 1u);
    EXPECT_EQ(owned->patterns[0].ID, 0);
    EXPECT_TRUE(owned->patterns[0].paid);
    auto [items, empty] = Layout(PatternGrid());
    EXPECT_EQ(items, std::vector<std::string>{"pattern 0"});
    EXPECT_EQ(empty, 13);
    EXPECT_FALSE(shop->hairGridBuilt()) << "the first frame builds only the pattern grid";

    // Selects another pattern first. With pattern 0 already current, the checks below would pass
    // even if the click did nothing.
    manager->SetCurrentTailPattern(3);
    Click(Buttons(PatternGrid())[0]);
    EXPECT_EQ(manager->GetCurrentTailPattern()->ID, 0);
    EXPECT_EQ(Dress()[2], "tail 0");
}

TEST_F(ShopManagerTest, PatternGridFromTheFileMarksTheSelectionAndMovesTheMarker) {
    // The IDs are out of order on purpose: the grid follows the file, not the catalogue, so
    // pattern 4 sits at position 1 and pattern 2 at position 2. Three items leave 14 - 3 = 11
    // empty buttons.
    for (int id : {0, 4, 2}) SaveData::AddAvailablePattern(id, true);
    PreferenceStore::SetInt(CharacterManager::PPK_CURRENT_TAIL_MATERIAL, 2);
    OpenShop(0);
    auto [items, empty] = Layout(PatternGrid());
    EXPECT_EQ(items, (std::vector<std::string>{"pattern 0", "pattern 4", "pattern 2"}));
    EXPECT_EQ(empty, 11);
    EXPECT_EQ(MarkedAt(PatternGrid()), std::vector<int>{2});

    Click(Buttons(PatternGrid())[1]);
    EXPECT_EQ(MarkedAt(PatternGrid()), std::vector<int>{1}) << "the marker moves to the clicked button alone";
    EXPECT_EQ(manager->GetCurrentTailPattern()->ID, 4);
    EXPECT_EQ(Dress()[2], "tail 4") << "the model is dressed at once";

    // Nothing but closing happens between the click and the read of the preference, so the 4 must
    // have been stored by one of those two.
    shop->CloseShop();
    Frames(1);
    EXPECT_EQ(PreferenceStore::GetInt(CharacterManager::PPK_CURRENT_TAIL_MATERIAL, 0), 4) << "stored without a save step";
}

TEST_F(ShopManagerTest, TwentyOwnedItemsLeaveNoEmptyButtons) {
    UnlockedPatterns patterns;
    UnlockedHairMaterials hairs;
    for (int id = 0; id < 20; ++id) {
        // IDs 0 to 19 match the 20 catalogue rows requested below, so no entry is skipped.
        patterns.patterns.push_back({id, true, false});
        hairs.patterns.push_back({id, true, false});
    }
    SaveData::SaveUnlockedPatternsToJson(patterns);
    SaveData::SaveUnlockedHairMaterialsToJson(hairs);
    // With the default 11 patterns and 6 colours most of these entries would lie outside the
    // catalogue. Twenty items exceed the 14 of the padding, so no empty button may be added and
    // none of the items cut off.
    OpenShop(0, 20, 20);
    shop->LoadHairPanel();
    Frames(1);
    for (GameObject* grid : {PatternGrid(), HairGrid()}) {
        auto [items, empty] = Layout(grid);
        EXPECT_EQ(items.size(), 20u) << grid->parent()->name;
        EXPECT_EQ(empty, 0) << grid->parent()->name;
        EXPECT_EQ(Buttons(grid).size(), 20u);
    }
}

// Whatever a file holds, only catalogue rows get buttons, one per ID: a hand-edited file with IDs
// repeated, a file of 200,000 entries, IDs far outside the catalogue.
TEST_F(ShopManagerTest, OnlyCatalogueRowsGetButtonsWhateverTheFileHolds) {
    struct Case {
        const char* name;
        int entries;       // written to both files
        int idStep;        // entry k has ID (k * idStep) % idRange
        int idRange;
        size_t patternButtons, hairButtons;
    };
    // In the first row k % 11 gives 0 to 10 and then 0 to 8 again: 20 entries but 11 distinct IDs,
    // of which 0 to 5 are hair colours. The other rows have no repeats, and just their first 11
    // and 6 IDs are in the catalogue.
    const Case cases[] = {
        {"twenty entries, IDs repeating", 20, 1, 11, 11, 6},
        {"200,000 entries", 200000, 1, 200000, 11, 6},
        {"IDs past the catalogue", 50, 1, 50, 11, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnlockedPatterns patterns;
        UnlockedHairMaterials hairs;
        for (int k = 0; k < c.entries; ++k) {
            patterns.patterns.push_back({(k * c.idStep) % c.idRange, true, false});
            hairs.patterns.push_back({(k * c.idStep) % c.idRange, true, false});
        }
        SaveData::SaveUnlockedPatternsToJson(patterns);
        SaveData::SaveUnlockedHairMaterialsToJson(hairs);
        // The default catalogue of 11 patterns and 6 colours sets the expected counts in the
        // table.
        OpenShop(0);
        shop->LoadHairPanel();
        Frames(1);
        EXPECT_EQ(Layout(PatternGrid()).first.size(), c.patternButtons);
        EXPECT_EQ(Layout(HairGrid()).first.size(), c.hairButtons);
        // Eleven items plus three empty buttons.
        EXPECT_EQ(Buttons(PatternGrid()).size(), 14u) << "padded to 14, never more than the catalogue";
        ReloadEmpty();
    }
}

TEST_F(ShopManagerTest, FirstHairTabListsEveryColourAndAddsTheMissingOnesUnpaid) {
    // Puts colour 3 at the head of the file. The colours added later follow it in catalogue order,
    // which gives 3, 0, 1, 2, 4, 5, so from here on a position is not an ID.
    SaveData::AddAvailableHairMaterial(3, true);  // a prize, say
    OpenShop(0, 11, 6);
    EXPECT_TRUE(Buttons(HairGrid()).empty()) << "not built before the tab is shown";
    shop->LoadHairPanel();
    Frames(1);
    EXPECT_TRUE(shop->hairGridBuilt());
    EXPECT_TRUE(shop->hairPanel->activeSelf());
    EXPECT_FALSE(shop->patternPanel->activeSelf());
    EXPECT_FALSE(shop->tailPanel->activeSelf());
    auto [items, empty] = Layout(HairGrid());
    EXPECT_EQ(items, (std::vector<std::string>{"hair 3", "hair 0", "hair 1", "hair 2", "hair 4", "hair 5"}));
    EXPECT_EQ(empty, 8);
    const UnlockedHairMaterials file = HairFile();
    // The missing colours were written to the file as well as shown. Entry 0 is colour 3 and entry
    // 2 is colour 1.
    ASSERT_EQ(file.patterns.size(), 6u);
    EXPECT_TRUE(file.patterns[0].paid);  // the prize
    EXPECT_FALSE(file.patterns[2].paid);  // colour 1, offered for its price
    EXPECT_EQ(MarkedAt(HairGrid()), std::vector<int>{1}) << "colour 0 is the selection";
    // Takes a position in the grid, not an ID: position 3 holds colour 2. A hidden tag reads as an
    // empty price.
    auto price = [&](int i) {
        GameObject* tag = Buttons(HairGrid())[static_cast<size_t>(i)]->GetChild(2);
        return tag->activeSelf() ? tag->GetComponentInChildren<Label>()->text : "";
    };
    EXPECT_EQ(price(0), "") << "owned colours carry no price";
    EXPECT_EQ(price(3), "200") << "colour 2 is for sale";

    // Six colours and eight empty buttons. A second build on top of the first would raise this
    // number when the player returns to the tab.
    const size_t before = HairGrid()->childCount();
    shop->LoadPatternPanel();
    shop->LoadHairPanel();
    Frames(1);
    EXPECT_EQ(HairGrid()->childCount(), before) << "built once";
}

TEST_F(ShopManagerTest, AFreshHairFileOwnsTheFirstColour) {
    // No hair file exists here, unlike in the test above. The file is then started with colour 0
    // as owned, and the other two rows are added for sale.
    OpenShop(0, 11, 3);
    shop->LoadHairPanel();
    Frames(1);
    const UnlockedHairMaterials file = HairFile();
    ASSERT_EQ(file.patterns.size(), 3u);
    EXPECT_EQ(file.patterns[0].ID, 0);
    EXPECT_TRUE(file.patterns[0].paid);
    EXPECT_FALSE(file.patterns[1].paid);
    EXPECT_FALSE(file.patterns[2].paid);
}

TEST_F(ShopManagerTest, HairPurchaseAtAndBelowThePrice) {
    struct Case {
        int pearls;       // the balance
        bool buys;        // the colour is bought
    };
    // The price is set to 300 below, so the two rows are the exact price and one pearl less.
    for (const Case c : {Case{300, true}, Case{299, false}}) {
        SCOPED_TRACE(c.pearls);
        ReloadEmpty();
        // The first row ends with an empty wallet and colour 3 selected. The second row expects
        // colour 0 to be current again.
        PreferenceStore::DeleteAll();
        UnlockedHairMaterials first;
        first.patterns.push_back({0, true, false});
        // Overwrites the file of the previous row, in which colour 3 was paid. Otherwise the
        // second row would select it without a purchase.
        SaveData::SaveUnlockedHairMaterialsToJson(first);
        SaveData::AddAvailableHairMaterial(3, false);  // stored unpaid
        Toast::Clear();
        OpenShop(c.pearls);
        // The price can be changed only after OpenShop has made the catalogue, and is set before
        // the hair grid is built from it.
        manager->hairsMaterial[3].price = 300;
        shop->LoadHairPanel();
        Frames(1);
        // Position 1 is colour 3, the second entry of the file.
        Click(Buttons(HairGrid())[1]);

        // Read back from disk, so it shows what was saved and not what the shop holds in memory.
        const auto entry = HairFile().patterns[1];
        EXPECT_EQ(entry.ID, 3);
        if (c.buys) {
            EXPECT_EQ(wallet->Coins(), 0);
            EXPECT_EQ(shop->coinsLabel->text, "0");
            EXPECT_TRUE(entry.paid);
            EXPECT_EQ(manager->GetCurrentHairMaterial()->ID, 3);
            EXPECT_EQ(Dress()[0], "hair 3");
            // A purchase rebuilds the grid, so the buttons are looked up again here. Pointers
            // taken before the click would be stale.
            EXPECT_EQ(MarkedAt(HairGrid()), std::vector<int>{1}) << "rebuilt with the bought colour marked";
            EXPECT_EQ(Buttons(HairGrid()).size(), 14u);
            EXPECT_EQ(Toast::text(), "New Hair Unlocked!");
            EXPECT_EQ(Toast::color(), ToastColor::Green);
        } else {
            EXPECT_EQ(wallet->Coins(), 299);
            EXPECT_FALSE(entry.paid);
            EXPECT_EQ(manager->GetCurrentHairMaterial()->ID, 0);
            // The model still wears the material it started with, so a refused click does not even
            // preview the colour.
            EXPECT_EQ(Dress()[0], "start Hair");
            EXPECT_EQ(MarkedAt(HairGrid()), std::vector<int>{0});
            EXPECT_EQ(Toast::text(), "Not Enough Pearls!");
            EXPECT_EQ(Toast::color(), ToastColor::Red);
        }
    }
}

// A charge only for what is saved: when the purchase cannot be written, no pearls are taken,
// the toast says so, and nothing shows as bought, now or after a restart.
TEST_F(ShopManagerTest, AHairPurchaseThatCannotBeSavedIsRefused) {
    const fs::path hairFile = dataDir / "UnlockedHairMaterials.json";
    struct Case {
        const char* what;
        std::function<void()> fault;  // made after the grid is built, undone by `undo`
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"a folder where the hair file belongs",
         [&] {
             // A directory cannot be created while a file of the same name exists, so the file
             // goes first.
             fs::remove(hairFile);
             fs::create_directory(hairFile);
         },
         [&] { fs::remove(hairFile); }},
        {"a full disk", [] { LimitFileSize(0); }, [] { LimitFileSize(-1); }},
        {"a store that is not on disk",
         [&] {
             // The blocker is a regular file, so no path below it can exist and the database
             // cannot be created there.
             WriteFile(dataDir / "blocker", "");
             PreferenceStore::Open(dataDir / "blocker" / "prefs.sqlite3");
             // The store opened in its place does not hold the balance OpenShop saved, so it is
             // given the same 300 pearls.
             PreferenceStore::SetInt(CoinManager::PPK_COINS, 300);
         },
         [&] { PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReloadEmpty();
        PreferenceStore::DeleteAll();
        UnlockedHairMaterials first;
        first.patterns.push_back({0, true, false});
        first.patterns.push_back({3, false, false});
        SaveData::SaveUnlockedHairMaterialsToJson(first);
        Toast::Clear();
        OpenShop(300);
        manager->hairsMaterial[3].price = 300;
        shop->LoadHairPanel();
        Frames(1);
        // The fault comes between the build and the click, so the grid is built normally and only
        // saving the purchase can fail.
        c.fault();
        Click(Buttons(HairGrid())[1]);
        // The shop's state is captured while the fault still holds. The checks wait until after
        // undo, when the file and the preferences can be read as on a restart.
        const bool refused = wallet->Coins() == 300;
        const std::string toast = Toast::text();
        const int selected = manager->GetCurrentHairMaterial()->ID;
        const std::vector<int> marked = MarkedAt(HairGrid());
        c.undo();
        EXPECT_TRUE(refused) << "no pearls taken";
        EXPECT_EQ(toast, CoinManager::kNotSavedText);
        EXPECT_EQ(selected, 0) << "not selected";
        EXPECT_EQ(marked, std::vector<int>{0}) << "the marker stays";
        // Read from the store that undo put back. The default of -1 keeps a missing balance from
        // passing as a valid one.
        EXPECT_EQ(PreferenceStore::GetInt(CoinManager::PPK_COINS, -1), 300) << "the saved wallet is untouched";
        // There may be no file to read: in the folder case undo removes the folder and nothing
        // replaces the file. No file also means colour 3 is not owned.
        if (std::optional<UnlockedHairMaterials> file = SaveData::ReadUnlockedHairMaterialsFromJson()) {
            for (const auto& entry : file->patterns) {
                EXPECT_FALSE(entry.ID == 3 && entry.paid) << "not owned after a restart";
            }
        }
        // Only the last row creates the blocker. Removing a path that does not exist is not an
        // error.
        fs::remove(dataDir / "blocker");
    }
}

// A hair file that lists a colour twice, once unpaid and once paid, owns it: one button, and a
// click selects it without charging again.
TEST_F(ShopManagerTest, AColourListedTwiceAndPaidOnceIsNotSoldAgain) {
    UnlockedHairMaterials file;
    // The unpaid entry comes first, so keeping simply the first entry per ID would offer colour 3
    // for sale again. Merged, the file gives two items, with colour 3 at position 1.
    file.patterns = {{0, true, false}, {3, false, false}, {3, true, false}};
    SaveData::SaveUnlockedHairMaterialsToJson(file);
    OpenShop(9000);
    shop->LoadHairPanel();
    Frames(1);
    Click(Buttons(HairGrid())[1]);
    EXPECT_EQ(wallet->Coins(), 9000) << "not charged";
    EXPECT_EQ(manager->GetCurrentHairMaterial()->ID, 3);
    int threes = 0;
    // Each comparison adds 0 or 1, so this counts the entries left for colour 3.
    for (const auto& entry : HairFile().patterns) threes += entry.ID == 3;
    EXPECT_EQ(threes, 1) << "the rewritten file keeps one entry per ID";
}

TEST_F(ShopManagerTest, APaidHairColourIsSelectedWithoutPaying) {
    SaveData::AddAvailableHairMaterial(0, true);
    SaveData::AddAvailableHairMaterial(2, true);
    // Colour 2 costs 200 in this catalogue, so 50 pearls could not buy it. If the click were
    // treated as a purchase, it would be refused with a toast.
    OpenShop(50);
    shop->LoadHairPanel();
    Frames(1);
    Click(Buttons(HairGrid())[1]);
    EXPECT_EQ(wallet->Coins(), 50);
    EXPECT_EQ(manager->GetCurrentHairMaterial()->ID, 2);
    EXPECT_EQ(Dress()[0], "hair 2");
    EXPECT_EQ(MarkedAt(HairGrid()), std::vector<int>{1});
    EXPECT_FALSE(Toast::visible());
}

TEST_F(ShopManagerTest, HairEntriesOutsideTheCatalogueAreSkipped) {
    UnlockedHairMaterials hairs;
    // The catalogue has two colours, so 42 and -1 match no row. They stand before colour 1, which
    // shows that a bad entry is passed over and does not end the build. Two items leave 12 empty
    // buttons.
    hairs.patterns = {{0, true, false}, {42, true, false}, {-1, false, false}, {1, true, false}};
    SaveData::SaveUnlockedHairMaterialsToJson(hairs);
    OpenShop(0, 11, 2);
    shop->LoadHairPanel();
    Frames(1);
    auto [items, empty] = Layout(HairGrid());
    EXPECT_EQ(items, (std::vector<std::string>{"hair 0", "hair 1"}));
    EXPECT_EQ(empty, 12);
}

TEST_F(ShopManagerTest, ShowingATabScalesTheTabButtonsAndRewindsItsScrollView) {
    OpenShop(0);
    shop->LoadTailPanel();
    // The tab buttons are scaled by a tween, so enough frames must pass for it to finish before
    // the sizes are compared.
    for (int i = 0; i < 40; ++i) Frames(1);
    EXPECT_FLOAT_EQ(shop->tailPanelButton->localScale().x, 1.0f);
    EXPECT_NEAR(shop->hairPanelButton->localScale().x, 0.82f, 1e-4f);
    EXPECT_NEAR(shop->patternPanelButton->localScale().y, 0.82f, 1e-4f);
    EXPECT_TRUE(shop->tailPanel->activeSelf());
    EXPECT_FALSE(shop->hairPanel->activeSelf());
    // Showing the tail tab must not build the hair grid as a side effect.
    EXPECT_FALSE(shop->hairGridBuilt());
}

}  // namespace
}  // namespace tt::test
