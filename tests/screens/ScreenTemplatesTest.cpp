// The shipped screen and effect templates: they load, their roots carry the screen component
// the screen manager expects, the buttons scripts press are there under their names, every
// reference the screens follow is set, and the effects remove themselves.
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "screens/FailScreen.h"
#include "screens/FinishStepScreen.h"
#include "screens/GameplayScreen.h"
#include "screens/HomeScreen.h"
#include "tests/screens/ScreensFixture.h"

namespace tt::test {
namespace {

// Checks the shipped template files as they were authored. Make loads a file and instantiates it
// in a scene of the fixture's own, and since these tests run no frames, the active flags, fill
// amounts and references they see are the ones written in the file. Pointers are asserted before
// they are followed, so a missing component ends that test with a message instead of a crash. The
// child positions checked here are the ones the other screen tests rely on.
class ScreenTemplatesTest : public ScreensFixture {
protected:
    GameObject* Make(const std::string& file) { return InstantiateIn(scratch, *Assets::Load<Template>(file), nullptr); }
    static bool HasButton(GameObject* root, const std::string& name) {
        for (Button* b : root->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->name == name) return true;
        return false;
    }
    Scene scratch{"scratch", 0};
};

TEST_F(ScreenTemplatesTest, EveryFileLoads) {
    for (const char* file :
         {"templates/screens/HomeScreen.json", "templates/screens/GameplayScreen.json",
          "templates/screens/FinishStepScreen.json", "templates/screens/LevelCompleteScreen.json",
          "templates/screens/LevelFailScreen.json", "templates/screens/ShellRewardScreen.json",
          "templates/fx/PearlPickup.json", "templates/fx/HoopPickup.json"}) {
        // Every content error becomes a failure of its own and the loop goes on, so one run lists
        // all the problems in all the files.
        for (const ContentError& e : CheckContentFile(file, ContentKind::Template)) ADD_FAILURE() << e.what();
    }
}

TEST_F(ScreenTemplatesTest, ButtonsScriptsPress) {
    struct Case {
        const char* file;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {"templates/screens/HomeScreen.json", {"StartButton", "ShopButton", "StrengthButton", "StartLongerButton"}},
        {"templates/screens/LevelFailScreen.json", {"ReplayButton"}},
        {"templates/screens/LevelCompleteScreen.json", {"ContinueButton", "GiftButton", "NoThanksButton"}},
        {"templates/screens/ShellRewardScreen.json", {"ContinueButton"}},
    };
    for (const Case& c : cases) {
        GameObject* root = Make(c.file);
        // EXPECT rather than ASSERT, so a renamed button does not hide others that are missing
        // too.
        for (const std::string& name : c.buttons) EXPECT_TRUE(HasButton(root, name)) << c.file << ": " << name;
    }
}

TEST_F(ScreenTemplatesTest, HomeScreenReferencesAreSet) {
    auto* home = Make("templates/screens/HomeScreen.json")->GetComponent<HomeScreen>();
    ASSERT_NE(home, nullptr);
    // Four numbered slots followed by the shell. The shell has no number, which is why the loop
    // below stops at 4 and the shell is only checked for being set.
    ASSERT_EQ(home->levelsContainers.size(), 5u);
    for (size_t k = 0; k < 4; ++k) {
        GameObject* slot = home->levelsContainers[k].Get();
        ASSERT_NE(slot, nullptr);
        // Child 0 is the mark and child 1 the number. Reordering them in the template breaks code
        // that finds them by index, so the count is asserted before child 1 is read.
        ASSERT_GE(slot->childCount(), 2u);
        EXPECT_NE(slot->GetChild(1)->GetComponent<Label>(), nullptr) << "slot " << k << ": child 1 is its number";
    }
    EXPECT_TRUE(home->levelsContainers[4] && home->levelsProgressBar && home->coinsLabel && home->strengthLvlLabel &&
                home->strengthLvlIndicator && home->strengthUpgradeCostLabel && home->startLongerBtn &&
                home->startLongerCostLabel && home->tapToStartLabel && home->levelLabel);
}

TEST_F(ScreenTemplatesTest, HudReferencesAndPearlPool) {
    auto* hud = Make("templates/screens/GameplayScreen.json")->GetComponent<GameplayScreen>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->CurrentLevelLabel && hud->NextLevelLabel && hud->ScoreLabel && hud->PearlsLabel &&
                hud->levelProgress && hud->swipeIndicator && hud->RushProgressContainer && hud->RushOnProgress &&
                hud->RushFireOn && hud->RushModeLabel && hud->ScreenMessageLabel && hud->pearlsIconsSet);
    // The meter's fill must be a direct child of the frame, because a child moves along with its
    // parent.
    EXPECT_EQ(hud->RushOnProgress->gameObject()->parent(), hud->RushProgressContainer->gameObject())
        << "the frame shakes with its meter";
    EXPECT_FLOAT_EQ(hud->RushOnProgress->fillAmount, 0.0f);
    // Messages, rush label and fire have to be authored inactive; otherwise they would show as
    // soon as the HUD appears.
    for (const Handle<Label>& hidden : {hud->RushModeLabel, hud->ScreenMessageLabel})
        EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_FALSE(hud->RushFireOn->gameObject()->activeSelf());
    GameObject* pool = hud->pearlsIconsSet.Get();
    // The pool needs at least 12 icons, and each must start inactive so that none is visible
    // before a pickup uses it.
    ASSERT_GE(pool->childCount(), 12u);
    for (size_t i = 0; i < pool->childCount(); ++i) EXPECT_FALSE(pool->GetChild(i)->activeSelf());
}

TEST_F(ScreenTemplatesTest, FinishStepScreenHoldsItsPrompt) {
    GameObject* root = Make("templates/screens/FinishStepScreen.json");
    auto* finish = root->GetComponent<FinishStepScreen>();
    ASSERT_NE(finish, nullptr);
    // Compares the handle with the object found by name, so a reference set to some other object
    // fails as well as an empty one.
    EXPECT_EQ(finish->tapHold.Get(), root->Find("TapHold"));
}

TEST_F(ScreenTemplatesTest, FailScreenReferencesAreSet) {
    auto* fail = Make("templates/screens/LevelFailScreen.json")->GetComponent<FailScreen>();
    ASSERT_NE(fail, nullptr);
    EXPECT_TRUE(fail->coinsLabel && fail->levelLabel && fail->tapToStartLabel);
}

TEST_F(ScreenTemplatesTest, EffectsRemoveThemselves) {
    for (const char* file : {"templates/fx/PearlPickup.json", "templates/fx/HoopPickup.json"}) {
        auto* ps = Make(file)->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr) << file;
        // These three settings work together: a looping system would not come to its end, the stop
        // action destroys the object at that end, and a burst above 0 makes sure there is
        // something to see before it.
        EXPECT_FALSE(ps->looping) << file;
        EXPECT_EQ(ps->stopAction, StopAction::Destroy) << file;
        EXPECT_GT(ps->burstCount, 0) << file;
    }
}

}  // namespace
}  // namespace tt::test
