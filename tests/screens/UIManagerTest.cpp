// The screen manager's flow: which screen each load shows, the touch-input rig with it, the
// deferred destruction of the old screen, the gift shell screen that stays, reloads, and the
// HUD forwards that do nothing while no HUD is live.
#include "screens/UIManager.h"

#include "screens/GameplayScreen.h"
#include "screens/HomeScreen.h"
#include "tests/screens/ScreensFixture.h"

namespace tt::test {
namespace {

class UIManagerTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Build();
        Frames(1);
    }
};

TEST_F(UIManagerTest, OpensOnTheHomeScreenWithTheRigActive) {
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"HomeScreen"}));
    EXPECT_TRUE(ui->_homeScreen);
    EXPECT_TRUE(rig->activeSelf());
}

TEST_F(UIManagerTest, ScreenFlowTable) {
    struct Step {
        const char* what;                  // the event
        std::function<void()> event;       // what the game does
        const char* shown;                 // the one screen left once the frame ends
        Handle<GameObject> UIManager::*live; // where the manager keeps it
        bool rig;                          // the touch-input rig with it
    };
    const Step flow[] = {
        {"start button", [] { Ui::ClickButton("StartButton"); }, "GameplayScreen", &UIManager::_gameplayScreen, true},
        {"arrival at the finish", [this] { ui->LoadLevelFinishStep(); }, "FinishStepScreen", &UIManager::_finishStepScreen, false},
        {"tail measured, won", [this] { manager->LevelComplete(); }, "LevelCompleteScreen", &UIManager::_levelCompleteScreen, false},
        {"back to the HUD", [this] { ui->LoadGameplayScreen(); }, "GameplayScreen", &UIManager::_gameplayScreen, true},
        {"the fail screen", [this] { ui->LoadLoseScreen(); }, "FailScreen", &UIManager::_levelFailScreen, false},
        {"home again", [this] { ui->LoadHomeScreen(); }, "HomeScreen", &UIManager::_homeScreen, true},
    };
    for (const Step& step : flow) {
        std::vector<std::string> before = ScreenNames();
        step.event();
        EXPECT_EQ(rig->activeSelf(), step.rig) << step.what;
        std::vector<std::string> sameFrame = ScreenNames();
        ASSERT_EQ(sameFrame.size(), before.size() + 1) << step.what << ": old and new side by side until the frame ends";
        Frames(1);
        EXPECT_EQ(ScreenNames(), (std::vector<std::string>{step.shown})) << step.what;
        EXPECT_EQ((ui->*step.live)->name, step.shown) << step.what;
    }
}

TEST_F(UIManagerTest, LoadingTheShownScreenAgainStartsItOver) {
    GameObject* first = ui->_homeScreen.Get();
    first->GetComponent<HomeScreen>()->currentLevelNb = 99;
    ui->LoadHomeScreen();
    Frames(1);
    ASSERT_TRUE(ui->_homeScreen);
    EXPECT_NE(ui->_homeScreen.Get(), first);
    EXPECT_EQ(ui->_homeScreen->GetComponent<HomeScreen>()->currentLevelNb, 1) << "its first frame ran again";
}

TEST_F(UIManagerTest, GiftShellScreenStaysThroughClearScreen) {
    ui->LoadWinScreen();
    ui->LoadShellRewardScreen();
    Frames(1);
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"ShellRewardScreen"}));
    EXPECT_FALSE(rig->activeSelf());
    ui->ClearScreen();
    ui->LoadGameplayScreen();
    Frames(1);
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"ShellRewardScreen", "GameplayScreen"}));
    ui->ClearScreen();
    ui->ClearScreen();  // with nothing live: nothing happens
    Frames(1);
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"ShellRewardScreen"}));
}

TEST_F(UIManagerTest, ReloadShowsTheHomeScreenWithTheRigActive) {
    ui->LoadLoseScreen();
    Frames(1);
    ASSERT_FALSE(rig->activeSelf());
    ui->ReloadScene();
    EXPECT_EQ(Runtime::PendingLoad(), 0);
    Frames(2);  // the load at the end of the first, the new scene's first frame in the second
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"HomeScreen"}));
    EXPECT_TRUE(rig->activeSelf());
}

// The level bar is forwarded to a live HUD only; the score and the rush meter are the run's,
// which a HUD shows from its first frame until it is replaced.
TEST_F(UIManagerTest, OnlyALiveHudShowsTheRun) {
    tt::Run& run = manager->run();
    ui->UpdateLevelProgress(0.5f);  // the home screen is shown: nothing happens
    run.SetTail(4.2f);
    ui->LoadGameplayScreen();
    Frames(1);
    GameObject* hud = ui->_gameplayScreen.Get();
    auto* screen = hud->GetComponent<GameplayScreen>();
    EXPECT_EQ(screen->ScoreLabel->text, "42") << "a new HUD starts from the run's score";
    EXPECT_FLOAT_EQ(screen->levelProgress->fillAmount, 0.0f);
    ui->UpdateLevelProgress(0.5f);
    ui->UpdateRushProgress(0.3f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(screen->levelProgress->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(run.rushFill(), 0.3f);
    EXPECT_FLOAT_EQ(screen->RushOnProgress->fillAmount, 0.3f);
    ui->LoadLevelFinishStep();
    run.SetTail(0.7f);  // the HUD is on its way out: the finish step screen has replaced it
    EXPECT_EQ(screen->ScoreLabel->text, "42");
    EXPECT_EQ(run.score(), 7);
}

}  // namespace
}  // namespace tt::test
