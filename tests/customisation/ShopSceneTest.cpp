// The shipped shop scene: it loads, shows the wallet and the pattern tab with its 14 buttons,
// builds the hair grid with every catalogue colour when the hair tab is pressed, and its
// skin buttons and close button reach the shop.
#include <filesystem>

#include "customisation/CharacterManager.h"
#include "customisation/ShopManager.h"
#include "game/RegisterGame.h"
#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

// Runs the shop as the game does, from the build list and the scene file, so it also covers the
// wiring of buttons to the shop that a hand-built scene leaves out.
class ShopSceneTest : public GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        RegisterEverything();
        Assets::SetRoot(std::filesystem::path(TT_SOURCE_DIR) / "assets");
        Runtime::SetBuildList(LoadBuildList());
        // LoadSceneNow only knows the build entry; this callback fills the new scene from the file
        // the entry names.
        Runtime::SetSceneBuilder([](Scene& s, const BuildEntry& e) { PopulateScene(s, e.file); });
    }
    void TearDown() override {
        // The builder is static, so it is cleared here to keep it from reaching later tests.
        Runtime::SetSceneBuilder(nullptr);
        GameTestScene::TearDown();
    }
    static GameObject* Find(const std::string& path) {
        // A missing path is reported here by name, and the null is still returned.
        GameObject* o = Runtime::ActiveScene()->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    static size_t LiveChildren(GameObject* o) {
        size_t n = 0;
        for (size_t i = 0; i < o->childCount(); ++i) n += !o->GetChild(i)->destroyPending();
        return n;
    }
};

TEST_F(ShopSceneTest, OpensOnThePatternsAndSellsEveryHairColour) {
    // Written before the scene loads, because the wallet label is expected to show it after two
    // frames.
    PreferenceStore::SetInt("COINS", 420);
    ASSERT_TRUE(Runtime::LoadSceneNow(Runtime::BuildIndexOf("ShopScene")));
    Frames(2);
    EXPECT_EQ(Find("ShopUI/Wallet/Count")->GetComponent<Label>()->text, "420");
    EXPECT_EQ(LiveChildren(Find("ShopUI/PatternPanel/Grid")), 14u);
    EXPECT_TRUE(Find("ShopUI/PatternPanel")->activeSelf());
    EXPECT_FALSE(Find("ShopUI/HairPanel")->activeSelf());

    // Pressing the tab's own button, not calling LoadHairPanel, also checks the click wired in the
    // scene.
    ASSERT_TRUE(Find("ShopUI/HairTab")->GetComponent<Button>()->Press());
    Frames(1);
    GameObject* hairGrid = Find("ShopUI/HairPanel/Grid");
    EXPECT_EQ(LiveChildren(hairGrid), 14u);
    // Taken from the loaded catalogue, so the test follows when colours are added, as long as they
    // fit in the 14 buttons checked above.
    const size_t colours = CharacterManager::Instance->hairsMaterial.size();
    ASSERT_GE(colours, 2u);
    size_t items = 0;
    for (size_t i = 0; i < hairGrid->childCount(); ++i)
        items += hairGrid->GetChild(i)->GetComponent<Button>()->hasClickAction();
    EXPECT_EQ(items, colours);

    ASSERT_TRUE(Find("ShopUI/TailTab")->GetComponent<Button>()->Press());
    ASSERT_TRUE(Find("ShopUI/TailPanel/Skins/Skin3")->GetComponent<Button>()->Press());
    EXPECT_EQ(PreferenceStore::GetInt(CharacterManager::PPK_SKIN_ID, 0), 3);

    ASSERT_TRUE(Find("ShopUI/CloseButton")->GetComponent<Button>()->Press());
    // Closing only requests the load of build index 0. The request is still pending because no
    // frame has run since the press.
    EXPECT_EQ(Runtime::PendingLoad(), std::optional<int>(0));
}

}  // namespace
}  // namespace tt::test
