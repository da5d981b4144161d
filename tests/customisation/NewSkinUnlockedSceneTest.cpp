// The prize scene's reveal: after a level with a pattern prize the model wears it and the take
// and decline controls each open one shell screen (taking also selects the pattern); after a
// level without a prize the model hides and the shell screen opens at once; the shine turns
// 10 degrees a second whatever the frame rate.
#include "customisation/NewSkinUnlockedScene.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "presentation/AudioManager.h"
#include "progress/CoinManager.h"
#include "screens/GiftShellScreen.h"
#include "tests/customisation/CatalogueFixture.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/support/GameWorld.h"

namespace tt::test {
namespace {

// Plays the prize scene from its first frame through the player's choice. Arrive stores the
// progress and selection, builds the sounds, wallet, catalogue and model the scene works with,
// then fills in the scene component's references and runs one frame, in which the prize is worked
// out and shown. The tests then press the controls and read the results from the preference keys,
// the scene's child objects and the sound journal. Tests that arrive more than once empty the
// scene between passes.
class NewSkinUnlockedSceneTest : public CatalogueFixture {
protected:
    // The prize scene as it opens after winning running level `won` (the level number has moved on).
    NewSkinUnlockedScene* Arrive(int won) {
        RegisterEverything();
        Assets::SetRoot(std::filesystem::path(TT_SOURCE_DIR) / "assets");
        // The scene is reached after the level number has advanced, so winning level 10 is stored
        // as 11.
        PreferenceStore::SetInt("TEMPLEVEL", won + 1);
        // Both keys start at row 0, so a changed selection shows up and nothing carries over from
        // an earlier pass.
        PreferenceStore::SetInt("CURRENT_TAIL_MATERIAL", 0);
        PreferenceStore::SetInt("CURRENT_FIN_MATERIAL", 0);
        GameWorld(scene()).SoundTable({"ButtonSuccess", "CoinsSfx", "Click"});
        scene().CreateObject("Wallet")->AddComponent<CoinManager>();
        MakeCatalogue();
        MakeModel();
        shine = scene().CreateObject("Shine");
        GameObject* ui = scene().CreateObject("PrizeUI");
        ui->AddComponent<Canvas>();
        controls = scene().CreateObject("Controls", ui);
        reveal = ui->AddComponent<NewSkinUnlockedScene>();
        // These references have to be in place before the first frame, because a level without a
        // prize opens the shell screen within that frame.
        reveal->shellScreen = Assets::Load<Template>("templates/screens/ShellRewardScreen.json");
        reveal->shiningImg = shine;
        reveal->revealControls = controls;
        Frames(1);
        return reveal;
    }
    size_t ShellScreens() const {
        size_t n = 0;
        GameObject* ui = reveal->gameObject();
        // Counts direct children of the scene's UI object, which is where the shell screens are
        // attached.
        for (size_t i = 0; i < ui->childCount(); ++i) n += ui->GetChild(i)->GetComponent<GiftShellScreen>() != nullptr;
        return n;
    }
    // The names of the sounds played since the journal was last cleared, in order, skipping other
    // events on the channel.
    static std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& r : Journal::Channel("sounds"))
            if (r["event"] == "play") out.push_back(r["name"].get<std::string>());
        return out;
    }
    NewSkinUnlockedScene* reveal = nullptr;
    GameObject* shine = nullptr;
    GameObject* controls = nullptr;
};

TEST_F(NewSkinUnlockedSceneTest, AfterLevelTenThePrizeIsWornAndEachControlOpensOneShellScreen) {
    struct Case {
        const char* control;
        void (NewSkinUnlockedScene::*press)();
        // The row expected under both selection keys afterwards: 2 once the prize is taken, or the
        // original 0 when it is declined.
        int selected;
        std::vector<std::string> sounds;
    };
    for (const Case& c : {Case{"take", &NewSkinUnlockedScene::TakeIt, 2, {"ButtonSuccess"}},
                          Case{"decline", &NewSkinUnlockedScene::NoThanks, 0, {}}}) {
        SCOPED_TRACE(c.control);
        Arrive(10);
        ASSERT_TRUE(reveal->p);
        EXPECT_EQ(reveal->p->ID, 2);
        EXPECT_EQ(reveal->pattern.ID, 2);
        EXPECT_TRUE(model->gameObject()->activeSelf());
        EXPECT_EQ(Dress()[2], "tail 2") << "the model wears the prize";
        // Wearing the prize is a preview: the model shows pattern 2 while the stored selection
        // stays at 0 until the player takes it.
        EXPECT_EQ(PreferenceStore::GetInt("CURRENT_TAIL_MATERIAL", -1), 0) << "the selection is unchanged";
        EXPECT_EQ(ShellScreens(), 0u);
        EXPECT_TRUE(controls->activeSelf());

        (reveal->*c.press)();
        (reveal->*c.press)();
        // After two presses of one control, both are pressed once more. The first press settles
        // the outcome, so a take that follows a decline neither selects the prize nor plays its
        // sound.
        reveal->TakeIt();
        reveal->NoThanks();
        EXPECT_EQ(ShellScreens(), 1u) << "one press, one shell screen";
        EXPECT_FALSE(controls->activeSelf());
        EXPECT_EQ(PreferenceStore::GetInt("CURRENT_TAIL_MATERIAL", -1), c.selected);
        EXPECT_EQ(PreferenceStore::GetInt("CURRENT_FIN_MATERIAL", -1), c.selected);
        EXPECT_EQ(Played(), c.sounds);
        // The second pass needs a scene without the first one's objects and a journal without its
        // sounds, or the sound list would include the earlier take.
        ReloadEmpty();
        Journal::Clear();
    }
}

TEST_F(NewSkinUnlockedSceneTest, AfterLevelFiftyFiveTheShellsOpenAtOnce) {
    Arrive(55);
    EXPECT_FALSE(reveal->p);
    EXPECT_FALSE(model->gameObject()->activeSelf());
    EXPECT_EQ(ShellScreens(), 1u);
    EXPECT_FALSE(controls->activeSelf()) << "nothing to take";
    // Late presses without a prize must not add a second screen or touch the selection.
    reveal->TakeIt();
    reveal->NoThanks();
    EXPECT_EQ(ShellScreens(), 1u);
    EXPECT_EQ(PreferenceStore::GetInt("CURRENT_TAIL_MATERIAL", -1), 0);
}

TEST_F(NewSkinUnlockedSceneTest, TheShineTurnsTenDegreesASecond) {
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(fps);
        Arrive(10);
        const glm::quat start = shine->localRotation();
        // Three seconds of frames at any rate: 90 frames at 30 fps, 180 at 60 and 432 at 144. At
        // 10 degrees a second each run should end at 30 degrees.
        for (int i = 0; i < 3 * fps; ++i) Runtime::Frame(1.0f / static_cast<float>(fps));
        // Removes the starting rotation, which leaves the turn measured in the shine's own axes.
        const glm::quat turn = glm::inverse(start) * shine->localRotation();
        EXPECT_NEAR(glm::degrees(glm::angle(turn)), 30.0f, 0.5f);
        // The angle is positive, so the direction shows in the axis: close to -z means clockwise.
        EXPECT_LT(glm::axis(turn).z, -0.99f) << "clockwise about its own z axis";
        ReloadEmpty();
    }
}

}  // namespace
}  // namespace tt::test
