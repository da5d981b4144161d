// The win screen: the reward paid on its first frame, the caption, the group of five with its
// bars and slots, and the continue sequence for a plain and a shell level, run once however
// often it is pressed, with the shell prize recorded before the pearl icons fly.
#include "screens/WinScreenManager.h"

#include <climits>

#include "platform/tween/Tween.h"
#include "progress/PrizesManager.h"
#include "progress/SaveData.h"
#include "screens/HomeScreen.h"
#include "tests/screens/ScreensFixture.h"

namespace tt::test {
namespace {

// Plays a run to its win, then checks what the win screen pays, shows and saves. Win does the
// set-up: it stores the level and coins, builds the scene, fills in the run, ends it and returns
// the screen after its first frame. The tests then press buttons by name and let time pass,
// reading results from live objects as well as from the preference store and the patterns file.
// Scenes the game loads go through the builder set in SetUp, so a reload can be followed into the
// new home screen. Tests that loop call ReloadEmpty between cases, so each case builds into an
// empty scene.
class WinScreenTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The order sets the build indices the continue tests compare with: 0 is the game, 1 the
        // prize scene.
        Runtime::SetBuildList({{"Game", "scenes/Game.json"}, {"NewSkinUnlockedScene", "scenes/NewSkinUnlockedScene.json"}});
        // The prize scene is left empty: only its load is followed.
        Runtime::SetSceneBuilder([this](Scene&, const BuildEntry& entry) {
            if (entry.name == "Game") Build();
        });
    }
    // The win screen after a run of running level `level` with these pearls and multiplier.
    WinScreenManager* Win(int level, int pearls, int multiplier, int coins = 300) {
        // Both values are stored before Build, so the scene starts from them; coins go back to 300
        // on each call unless the caller passes another balance.
        PreferenceStore::SetInt("TEMPLEVEL", level);
        PreferenceStore::SetInt("COINS", coins);
        Build();
        Frames(1);
        tt::Run& run = manager->run();
        run.SetTail(3.7f);  // score 37
        for (int i = 0; i < pearls; ++i) run.AddPearl(glm::vec3(0.0f));
        run.SetMultiplier(multiplier);
        manager->LevelComplete();
        Frames(2);  // the screen is created, then has its first frame
        // The pointer belongs to the live screen, so it must not be used once the scene is
        // replaced or another screen has taken over.
        return ui->_levelCompleteScreen->GetComponent<WinScreenManager>();
    }
    // Reads the saved file rather than anything in memory, so it shows what would survive a kill;
    // if nothing can be read, the list is empty.
    static std::vector<int> OwnedPatterns() {
        std::vector<int> ids;
        if (auto file = SaveData::ReadUnlockedPatternsFromJson())
            for (const auto& entry : file->patterns) ids.push_back(entry.ID);
        return ids;
    }
    // Counts the whole channel, so callers compare with a count taken before the press.
    static size_t LevelUps() {
        size_t n = 0;
        for (const auto& r : Journal::Channel("analytics")) n += r["event"] == "level_up";
        return n;
    }
};

TEST_F(WinScreenTest, PaysTheRewardOnceAndShowsTheBalanceFromBefore) {
    struct Case {
        int pearls, multiplier, reward;
    };
    for (Case c : {Case{4, 5, 140}, Case{0, 1, 102}, Case{0, 3, 106}}) {
        SCOPED_TRACE(c.reward);
        WinScreenManager* win = Win(3, c.pearls, c.multiplier);
        EXPECT_EQ(win->rewardAmount, c.reward);
        EXPECT_EQ(win->rewardAmountLabel->text, "+" + std::to_string(c.reward));
        EXPECT_EQ(win->coinsLabel->text, "300");
        EXPECT_EQ(win->highScoreLabel->text, "SCORE: 37");
        // The wallet already holds the new balance while the label above still reads 300.
        EXPECT_EQ(wallet->Coins(), 300 + c.reward);
        Seconds(1.0f);
        EXPECT_EQ(PreferenceStore::GetInt("COINS", 0), 300 + c.reward) << "paid once";
        ReloadEmpty();
    }
}

// A win on a full wallet, or at the largest running level, stops at the largest int: never a
// negative balance or level.
TEST_F(WinScreenTest, AWinAtTheTopOfTheNumbersNeverWraps) {
    // Only 47 coins of room are left below INT_MAX (2147483647), so a reward of 140 would overflow
    // a plain addition.
    WinScreenManager* win = Win(3, 4, 5, 2147483600);
    EXPECT_EQ(wallet->Coins(), INT_MAX);
    EXPECT_EQ(PreferenceStore::GetInt("COINS", 0), INT_MAX);
    ReloadEmpty();
    win = Win(INT_MAX, 4, 5);
    win->ContinueButtonClick();
    EXPECT_EQ(PreferenceStore::GetInt("TEMPLEVEL", 0), INT_MAX);
    // Above zero rules out both a wrapped negative level and a key that was never written.
    EXPECT_GT(PreferenceStore::GetInt("LEVEL", 0), 0);
}

TEST_F(WinScreenTest, GroupBarsAndSlots) {
    struct Case {
        int level;
        float tailFrom, tailTo;
        int percentFrom;
        const char* percentTo;
        float groupBar;
        std::vector<bool> slots;
        bool shell;
    };
    // Level 3 is third in its group of five: the tail bar goes from 2/5 to 3/5, and the group bar
    // stands at 2 of the 4 gaps between slots, 0.5. Level 10 is fifth, so both bars end full and
    // the shell is due.
    for (const Case& c : {Case{3, 0.4f, 0.6f, 40, "60%", 0.5f, {true, true, true, false}, false},
                          Case{10, 0.8f, 1.0f, 80, "100%", 1.0f, {true, true, true, true}, true}}) {
        SCOPED_TRACE(c.level);
        WinScreenManager* win = Win(c.level, 1, 1);
        // The tolerance allows for the little the bar has already moved by the time Win returns.
        EXPECT_NEAR(win->newTailProgressOn->fillAmount, c.tailFrom, 0.03f) << "the bar jumps to its start";
        EXPECT_NEAR(std::stoi(win->newTailProgressLabel->text), c.percentFrom, 1) << "counts from its start";
        EXPECT_EQ(win->isShellRewardLevel, c.shell);
        GameObject* shellSlot = win->levelsContainers[4].Get();
        Seconds(0.25f);
        // Sampled mid-animation; the bars are read only after 1.1 s in all, when they must stand
        // exactly at their ends.
        const float pulse = shellSlot->localScale().x;
        Seconds(0.85f);
        EXPECT_FLOAT_EQ(win->newTailProgressOn->fillAmount, c.tailTo);
        EXPECT_EQ(win->newTailProgressLabel->text, c.percentTo);
        EXPECT_FLOAT_EQ(win->levelsProgressBar->fillAmount, c.groupBar);
        // Covers the four plain slots; index 4 is the shell slot, judged by its pulse instead.
        for (size_t k = 0; k < 4; ++k) EXPECT_EQ(win->levelsContainers[k]->activeSelf(), c.slots[k]) << "slot " << k;
        if (c.shell)
            EXPECT_GT(pulse, 1.05f) << "the shell slot pulses towards 1.3";
        else
            EXPECT_FLOAT_EQ(pulse, 1.0f);
        ReloadEmpty();
    }
}

TEST_F(WinScreenTest, EveryPlaceholderInTheCaptionIsReplaced) {
    struct Case {
        const char *caption, *shown;
    };
    for (Case c : {Case{"LEVEL %n COMPLETE!", "LEVEL 7 COMPLETE!"}, Case{"%n / %n", "7 / 7"}, Case{"WELL DONE", "WELL DONE"}}) {
        PreferenceStore::SetInt("TEMPLEVEL", 7);
        Build();
        Frames(1);
        // Win is not used here because it runs the screen's first frame, and the caption has to be
        // swapped before that.
        manager->LevelComplete();
        auto* win = ui->_levelCompleteScreen->GetComponent<WinScreenManager>();
        win->lvlCompletedLabel->text = c.caption;  // before its first frame
        Frames(1);
        EXPECT_EQ(win->lvlCompletedLabel->text, c.shown);
        ReloadEmpty();
    }
}

TEST_F(WinScreenTest, ContinueOnAPlainLevelRunsOnceAndReloadsAtTheNextLevel) {
    Win(3, 4, 5);
    const size_t mark = SoundCount();
    const size_t levelUps = LevelUps();
    ASSERT_TRUE(Ui::ClickButton("ContinueButton"));
    EXPECT_TRUE(Ui::ClickButton("ContinueButton")) << "still pressable: the screen guards itself";
    EXPECT_TRUE(Ui::ClickButton("GiftButton"));
    EXPECT_EQ(SaveSystem::GetCurrentTempLevel(), 4) << "advanced once";
    EXPECT_EQ(LevelUps(), levelUps + 1);
    EXPECT_EQ(SaveSystem::GetHighScore(), 37);
    // Three presses, yet one sound of each kind: the repeat and the gift press stay silent too.
    EXPECT_EQ(Played(mark), (std::vector<std::string>{"ButtonSuccess", "CoinsSfx"}));
    Seconds(0.3f);
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"LevelCompleteScreen"}))
        << "the gift button did nothing after continue";
    Seconds(0.85f);  // 6 icons: the last lands 1.1 s after the press
    EXPECT_EQ(Runtime::ActiveBuildIndex(), 0);
    // Index 0 was active before the reload as well, so the live home screen is what proves the
    // scene was loaded again.
    ASSERT_TRUE(ui->_homeScreen);
    EXPECT_EQ(ui->_homeScreen->GetComponent<HomeScreen>()->currentLevelNb, 4);
    EXPECT_EQ(wallet->Coins(), 440) << "the reward stays paid once";
    EXPECT_TRUE(OwnedPatterns().empty());
}

TEST_F(WinScreenTest, ContinueOnAShellLevelRecordsThePrizeBeforeTheFlight) {
    Win(10, 1, 1);
    ASSERT_TRUE(Ui::ClickButton("ContinueButton"));
    EXPECT_EQ(SaveSystem::GetCurrentTempLevel(), 11);
    // Checked straight after the press with no frame run in between, so the prize cannot depend on
    // the flight finishing.
    EXPECT_EQ(OwnedPatterns(), (std::vector<int>{2})) << "a kill during the flight keeps the prize of level 10";
    EXPECT_TRUE(Ui::ClickButton("NoThanksButton"));
    Seconds(0.5f);
    EXPECT_EQ(Runtime::ActiveBuildIndex(), 0) << "the icons are still flying";
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"LevelCompleteScreen"})) << "no-thanks did nothing";
    Seconds(0.65f);
    // 1.15 s after the press, just past the landing of the last icon.
    EXPECT_EQ(Runtime::ActiveBuildIndex(), 1) << "the prize scene";
    EXPECT_EQ(SaveSystem::GetCurrentTempLevel(), 11);
    // An exact match, so a second record of pattern 2 on arrival would fail.
    EXPECT_EQ(OwnedPatterns(), (std::vector<int>{2})) << "recorded once";
}

TEST_F(WinScreenTest, GiftButtonsOpenTheShellsWithoutAdvancing) {
    for (const char* button : {"GiftButton", "NoThanksButton"}) {
        SCOPED_TRACE(button);
        Win(10, 1, 1);
        const size_t levelUps = LevelUps();
        ASSERT_TRUE(Ui::ClickButton(button));
        // The result is ignored, since only the outcome counts: a second shell screen would show
        // up in the list of names below.
        Ui::ClickButton(button);
        Frames(1);
        EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"ShellRewardScreen"})) << "one shell screen";
        EXPECT_EQ(SaveSystem::GetCurrentTempLevel(), 10);
        EXPECT_EQ(LevelUps(), levelUps);
        EXPECT_TRUE(OwnedPatterns().empty());
        ReloadEmpty();
    }
}

}  // namespace
}  // namespace tt::test
