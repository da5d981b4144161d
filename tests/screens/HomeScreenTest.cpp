// The home screen: the level group for the current level, the strength upgrade through its
// button, the start-longer purchases (two at a time, stored until the run starts), and purchases
// refused when they cannot be saved.
#include "screens/HomeScreen.h"

#include "platform/ui/Toast.h"
#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/screens/ScreensFixture.h"

namespace tt::test {
namespace {

// Presses the home screen's buttons and checks each result in several places at once: the labels,
// the wallet, the stored preferences, the sounds journal and the waiting mermaid's tail. Open
// writes the level and coins to the preferences first and builds the scene afterwards, since the
// new objects read them as they start. Preferences outlive a scene reload while the fixture's
// pointers do not, and the tests of stored purchases rest on that difference. Sound checks take a
// mark before the press and look only at records added after it.
class HomeScreenTest : public ScreensFixture {
protected:
    // Builds the scene at a running level with a wallet, and runs its first frame.
    HomeScreen* Open(int level, int coins = 0) {
        PreferenceStore::SetInt("TEMPLEVEL", level);
        PreferenceStore::SetInt("COINS", coins);
        Build();
        Frames(1);
        return ui->_homeScreen->GetComponent<HomeScreen>();
    }
    static std::string Text(const Handle<Label>& label) { return label ? label->text : "<none>"; }
};

TEST_F(HomeScreenTest, LevelGroupForTheCurrentLevel) {
    struct Case {
        int level;
        std::vector<std::string> numbers;  // slots 0..3
        std::vector<bool> marked;          // slots 0..3
        float fill;
        bool pulse;
    };
    // Levels come in groups of five: four numbered slots, then the shell. Level 7 is in the group
    // that starts at 6, one step in, so slots 0 and 1 are marked and the bar is at 1/4. Level 5 is
    // four steps in, which marks all four slots, fills the bar and makes the shell pulse.
    const Case cases[] = {
        {1, {"1", "2", "3", "4"}, {true, false, false, false}, 0.0f, false},
        {5, {"1", "2", "3", "4"}, {true, true, true, true}, 1.0f, true},
        {7, {"6", "7", "8", "9"}, {true, true, false, false}, 0.25f, false},
        {10, {"6", "7", "8", "9"}, {true, true, true, true}, 1.0f, true},
        {11, {"11", "12", "13", "14"}, {true, false, false, false}, 0.0f, false},
    };
    for (const Case& c : cases) {
        HomeScreen* home = Open(c.level);
        EXPECT_EQ(home->currentLevelNb, c.level);
        std::vector<std::string> numbers;
        std::vector<bool> marked;
        for (int k = 0; k < 4; ++k) {
            GameObject* slot = home->levelsContainers[static_cast<size_t>(k)].Get();
            numbers.push_back(slot->GetChild(1)->GetComponent<Label>()->text);
            marked.push_back(slot->GetChild(0)->activeSelf());
        }
        EXPECT_EQ(numbers, c.numbers) << "level " << c.level;
        EXPECT_EQ(marked, c.marked) << "level " << c.level;
        EXPECT_FLOAT_EQ(home->levelsProgressBar->fillAmount, c.fill) << "level " << c.level;
        GameObject* shell = home->levelsContainers[4].Get();
        // One second is a single leg of the pulse, from scale 1.0 to 1.2. The next two waits catch
        // it back at 1.0 and then up again, which a pulse that ran only once would fail.
        Seconds(1.0f);
        EXPECT_NEAR(shell->localScale().x, c.pulse ? 1.2f : 1.0f, 0.01f) << "level " << c.level;
        if (c.pulse) {
            Seconds(1.0f);
            EXPECT_NEAR(shell->localScale().x, 1.0f, 0.01f) << "level " << c.level << ": and back, endlessly";
            Seconds(1.0f);
            EXPECT_NEAR(shell->localScale().x, 1.2f, 0.01f) << "level " << c.level;
        }
        ReloadEmpty();
    }
}

TEST_F(HomeScreenTest, StrengthUpgradeWithExactlyThePriceAndOneShort) {
    // The first upgrade costs 200, so 199 is the largest balance that must be refused.
    HomeScreen* home = Open(1, 199);
    EXPECT_EQ(Text(home->strengthLvlLabel), "LVL 1");
    EXPECT_EQ(Text(home->strengthUpgradeCostLabel), "200");
    EXPECT_EQ(Text(home->startLongerCostLabel), "250");
    EXPECT_EQ(Text(home->coinsLabel), "199");
    EXPECT_FALSE(home->strengthLvlIndicator->activeSelf());
    size_t mark = SoundCount();
    ASSERT_TRUE(Ui::ClickButton("StrengthButton"));
    EXPECT_EQ(Played(mark), (std::vector<std::string>{"ButtonFail"}));
    EXPECT_EQ(SaveSystem::GetStrengthLvl(), 1);
    EXPECT_EQ(wallet->Coins(), 199);

    wallet->AddCoins(1);
    EXPECT_FALSE(home->strengthLvlIndicator->activeSelf()) << "a wallet change elsewhere does not refresh it";
    // The indicator is worked out only when the upgrade texts are loaded, so code that changes the
    // wallet from outside this screen has to call this for it to follow.
    home->LoadUpgradeUI();
    EXPECT_TRUE(home->strengthLvlIndicator->activeSelf());
    mark = SoundCount();
    ASSERT_TRUE(Ui::ClickButton("StrengthButton"));
    EXPECT_EQ(Played(mark), (std::vector<std::string>{"Click"}));
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_EQ(Text(home->strengthLvlLabel), "LVL 2");
    EXPECT_EQ(Text(home->strengthUpgradeCostLabel), "230");
    EXPECT_EQ(Text(home->coinsLabel), "0");
    // The purchase leaves 0 pearls against the new price of 230, so the indicator goes off without
    // a separate LoadUpgradeUI call from the test.
    EXPECT_FALSE(home->strengthLvlIndicator->activeSelf());
}

TEST_F(HomeScreenTest, StartLongerTwicePerShowing) {
    struct Case {
        int coins;
        std::vector<std::string> sounds;  // of the two presses
        float tail;                       // the waiting mermaid's tail after them
        bool buttonStays;
    };
    // Each purchase costs 250 and adds 0.5 to the tail's starting 0.6. With 499 the first leaves
    // 249, one short of a second, so the tail stops at 1.1 and the button stays. With 500 both
    // succeed, the tail reaches 1.6 and the button goes.
    const Case cases[] = {
        {499, {"Click", "ButtonFail"}, 0.6f + 0.5f, true},
        {500, {"Click", "Click"}, 0.6f + 1.0f, false},
    };
    for (const Case& c : cases) {
        // Must come before Open: a purchase left by the previous case would lengthen the new tail
        // and count against the limit of two.
        PreferenceStore::DeleteKey(SaveSystem::PPK_START_LONG_BOUGHT);  // each case on a fresh install
        HomeScreen* home = Open(1, c.coins);
        size_t mark = SoundCount();
        ASSERT_TRUE(Ui::ClickButton("StartLongerButton"));
        ASSERT_TRUE(Ui::ClickButton("StartLongerButton"));
        EXPECT_EQ(Played(mark), c.sounds) << c.coins << " pearls";
        EXPECT_NEAR(tail->LengthMultiplier(), c.tail, 1e-5f) << c.coins << " pearls";
        // The score is ten times the tail multiplier, cut to a whole number: 1.1 gives 11 and 1.6
        // gives 16.
        EXPECT_EQ(manager->score, static_cast<int>(c.tail * 10.0f)) << "the score follows the tail";
        EXPECT_EQ(home->startLongerBtn->activeSelf(), c.buttonStays) << c.coins << " pearls";
        EXPECT_EQ(Text(home->coinsLabel), std::to_string(wallet->Coins()));
        if (!c.buttonStays) {
            mark = SoundCount();
            // Called directly because the button is hidden by now; the limit has to hold in the
            // method itself, not just through the hidden button.
            home->StartLongerBtn();  // a third press: nothing, not even a sound
            EXPECT_TRUE(Played(mark).empty());
            EXPECT_EQ(wallet->Coins(), 0);
        }
        ReloadEmpty();
    }
}

TEST_F(HomeScreenTest, StartLongerIsKeptUntilTheRunStartsAndThenTwoAreAllowedAgain) {
    // 1250 pays for five purchases, so every refusal in this test comes from the limit of two and
    // never from the balance.
    Open(1, 1250);
    Ui::ClickButton("StartLongerButton");
    EXPECT_EQ(SaveSystem::GetStartLongBought(), 1) << "stored with the wallet";
    EXPECT_EQ(PreferenceStore::GetInt("COINS", -1), 1000);
    // The reload runs Build again, which points tail, wallet and ui at new objects. The HomeScreen
    // pointer from Open would be stale from here on, so it is not kept.
    ui->ReloadScene();  // as a visit of the shop does
    Frames(2);
    EXPECT_EQ(SaveSystem::START_LONG_CURRENT_TIMES, 1) << "the stored purchase counts against the limit";
    EXPECT_NEAR(tail->LengthMultiplier(), 1.1f, 1e-5f) << "the waiting mermaid still has the longer tail";
    ASSERT_TRUE(Ui::ClickButton("StartLongerButton"));
    EXPECT_EQ(Ui::FindButton("StartLongerButton"), nullptr) << "two stored purchases use up the limit";
    ui->ReloadScene();
    Frames(2);
    EXPECT_EQ(SaveSystem::START_LONG_CURRENT_TIMES, 2);
    EXPECT_EQ(Ui::FindButton("StartLongerButton"), nullptr) << "a new home screen does not allow more";
    EXPECT_NEAR(tail->LengthMultiplier(), 1.6f, 1e-5f);
    EXPECT_EQ(wallet->Coins(), 750);

    ASSERT_TRUE(Ui::ClickButton("StartButton"));
    // The stored count drops to 0 at the start of the run, but the tail has already been
    // lengthened and keeps its 1.6. The next scene therefore begins at 0.6 with both purchases
    // available again.
    EXPECT_EQ(SaveSystem::GetStartLongBought(), 0) << "the run's start uses them";
    EXPECT_NEAR(tail->LengthMultiplier(), 1.6f, 1e-5f) << "and the run starts with the longer tail";
    ui->ReloadScene();
    Frames(2);
    EXPECT_EQ(SaveSystem::START_LONG_CURRENT_TIMES, 0);
    EXPECT_NEAR(tail->LengthMultiplier(), 0.6f, 1e-5f);
    ASSERT_TRUE(Ui::ClickButton("StartLongerButton"));
    EXPECT_EQ(wallet->Coins(), 500);
}

// Stored purchases lengthen a waiting mermaid once, however often a home screen is shown to her
// in one scene, and a hand-edited count never buys more than the limit.
TEST_F(HomeScreenTest, StoredStartLongerLengthensTheTailOnceAndAtMostTwice) {
    // Of the stored 1000 just two count: 0.6 + 2 * 0.5 = 1.6.
    PreferenceStore::SetInt(SaveSystem::PPK_START_LONG_BOUGHT, 1000);
    Open(1, 0);
    EXPECT_NEAR(tail->LengthMultiplier(), 1.6f, 1e-5f);
    ui->LoadHomeScreen();
    Frames(2);
    EXPECT_NEAR(tail->LengthMultiplier(), 1.6f, 1e-5f) << "a second home screen adds nothing";
    EXPECT_EQ(SaveSystem::START_LONG_CURRENT_TIMES, 2);
}

// Upgrades that cannot be saved are refused: the fail sound, the toast, no pearls taken, nothing
// bought (the level, its price, the longer tail, the stored purchase).
TEST_F(HomeScreenTest, UpgradesThatCannotBeSavedAreRefused) {
    for (const char* button : {"StrengthButton", "StartLongerButton"}) {
        SCOPED_TRACE(button);
        HomeScreen* home = Open(1, 1000);
        // A plain file stands where the store's folder would have to be, so the database below it
        // cannot be created.
        test::WriteFile(dataDir / "blocker", "");
        PreferenceStore::Open(dataDir / "blocker" / "prefs.sqlite3");  // the store is not on disk now
        // Puts 1000 pearls into the newly opened store too. That covers either price, which leaves
        // the failed save as the only reason to refuse.
        PreferenceStore::SetInt("COINS", 1000);
        // Empties the toast so that the text checked below must come from this press.
        Toast::Clear();
        size_t mark = SoundCount();
        ASSERT_TRUE(Ui::ClickButton(button));
        EXPECT_EQ(Played(mark), (std::vector<std::string>{"ButtonFail"}));
        EXPECT_EQ(Toast::text(), CoinManager::kNotSavedText);
        EXPECT_EQ(wallet->Coins(), 1000);
        EXPECT_EQ(Text(home->coinsLabel), "1000");
        EXPECT_EQ(SaveSystem::GetStrengthLvl(), 1);
        EXPECT_EQ(SaveSystem::GetUpgradeCost(), 200);
        EXPECT_EQ(SaveSystem::GetStartLongBought(), 0);
        EXPECT_EQ(SaveSystem::START_LONG_CURRENT_TIMES, 0);
        EXPECT_NEAR(tail->LengthMultiplier(), 0.6f, 1e-5f);
        // Goes back to the real store before the blocker is removed, so the next button starts
        // with a store that can save.
        PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
        std::filesystem::remove(dataDir / "blocker");
        ReloadEmpty();
    }
}

TEST_F(HomeScreenTest, StartButtonStartsTheRun) {
    Open(3);
    size_t mark = SoundCount();
    ASSERT_TRUE(Ui::ClickButton("StartButton"));
    EXPECT_EQ(Played(mark), (std::vector<std::string>{"Click"}));
    EXPECT_TRUE(mermaid->isActive);
    const auto& analytics = Journal::Channel("analytics");
    // Stops the test here when nothing was journalled, because back() on an empty channel is
    // undefined.
    ASSERT_FALSE(analytics.empty());
    EXPECT_EQ(analytics.back()["event"], "mission_started");
    EXPECT_EQ(analytics.back()["level"], 3);
}

}  // namespace
}  // namespace tt::test
