// Saved progress: fresh-install reads, the level choice, advancing, the high score, and the
// strength and start-longer upgrades paid from the wallet.
#include "progress/SaveSystem.h"

#include <climits>
#include <set>

#include "platform/core/Random.h"
#include "platform/services/Haptics.h"
#include "progress/CoinManager.h"
#include "progress/Purchases.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

// Holds a made-up level table as a row count and a set of bonus positions, so each test sets the
// shape it needs. The saved state goes through PreferenceStore, where the tests write keys
// directly to start from a chosen point.
class SaveSystemTest : public GameTestScene {
protected:
    // A level table of `rows` rows; the rows listed in `bonus` (1-based) are bonus levels.
    void MakeTable(int rows, std::set<int> bonus) {
        tableSize = rows;
        bonusRows = std::move(bonus);
    }
    // Call MakeTable first. The callback reads bonusRows at the time of the call, and positions
    // are 1-based.
    int Pick() {
        return SaveSystem::GetCurrentLevel(tableSize, [this](int position) { return bonusRows.count(position) > 0; });
    }
    // Stores TEMPLEVEL once and gathers the distinct picks, so a random choice shows up as its
    // range. The exact-set checks need every possible level to turn up: if ten levels are equally
    // likely, 200 draws miss one with a chance of about 7 in a billion.
    std::set<int> Draws(int temp, int times = 200) {
        PreferenceStore::SetInt("TEMPLEVEL", temp);
        std::set<int> seen;
        for (int i = 0; i < times; ++i) seen.insert(Pick());
        return seen;
    }
    int tableSize = 0;
    std::set<int> bonusRows;
};

TEST_F(SaveSystemTest, FreshInstallReads) {
    EXPECT_EQ(SaveSystem::GetCurrentTempLevel(), 1);
    MakeTable(3, {});
    EXPECT_EQ(Pick(), 1);
    EXPECT_EQ(SaveSystem::GetHighScore(), 0);
    EXPECT_TRUE(SaveSystem::GetVibration());
    EXPECT_TRUE(SaveSystem::IsFirstLaunch());
    EXPECT_EQ(SaveSystem::GetStrengthLvl(), 1);
    // Checked after all the getters above, so one that saved its default while reading would be
    // caught here.
    EXPECT_TRUE(PreferenceStore::All().empty()) << "reading writes nothing";
}

TEST_F(SaveSystemTest, LevelChoiceWithinAndPastTheTable) {
    Random::Seed(7);
    MakeTable(10, {3, 8});
    struct Case {
        int temp;
        std::set<int> possible;
    };
    // With ten rows, values below 1 give level 1 and 1 to 10 give themselves. Past the table, 11
    // may draw any row, bonus rows included, while 12 and 60 are multiples of six and draw only
    // from rows 3 and 8.
    const Case cases[] = {
        {-4, {1}},
        {0, {1}},
        {10, {10}},
        {6, {6}},  // inside the table the sixth-level rule does not apply
        {11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {12, {3, 8}},
        {60, {3, 8}},
    };
    for (const Case& c : cases) EXPECT_EQ(Draws(c.temp), c.possible) << "TEMPLEVEL " << c.temp;
}

TEST_F(SaveSystemTest, OneBonusRowIsAlwaysTheSixthLevelPick) {
    MakeTable(10, {4});
    // 18 is past the ten rows and a multiple of six; with a single candidate the result doesn't
    // depend on the seed.
    EXPECT_EQ(Draws(18), (std::set<int>{4}));
}

TEST_F(SaveSystemTest, NoBonusRowStillChoosesALevel) {
    MakeTable(5, {});
    std::set<int> seen = Draws(12);  // would never end if it waited for a bonus row
    EXPECT_FALSE(seen.empty());
    for (int p : seen) EXPECT_TRUE(p >= 1 && p <= 5);
}

// The running level counts without bound but never wraps: a win at the largest int stays there.
TEST_F(SaveSystemTest, RunningLevelNumbersStopAtTheLargestInt) {
    MakeTable(10, {2});
    PreferenceStore::SetInt("TEMPLEVEL", INT_MAX);
    PreferenceStore::SetInt("HIGH_LEVEL", INT_MAX);
    SaveSystem::MoveToNextLevel(Pick());
    EXPECT_EQ(PreferenceStore::GetInt("TEMPLEVEL"), INT_MAX);
    EXPECT_EQ(PreferenceStore::GetInt("HIGH_LEVEL"), INT_MAX);
    // The pick is at least 1 and LEVEL holds the level after it, so 2 is the lowest value
    // whichever row was drawn.
    EXPECT_GE(PreferenceStore::GetInt("LEVEL"), 2);
    PreferenceStore::SetInt("STRENGTH_LVL", INT_MAX);
    SaveSystem::AddStrengthLvl(1);
    EXPECT_EQ(SaveSystem::GetStrengthLvl(), INT_MAX);
}

TEST_F(SaveSystemTest, MoveToNextLevelAndHighScore) {
    MakeTable(10, {2});
    PreferenceStore::SetInt("TEMPLEVEL", 4);
    EXPECT_EQ(SaveSystem::MoveToNextLevel(Pick()), 5);
    EXPECT_EQ(PreferenceStore::GetInt("TEMPLEVEL"), 5);
    EXPECT_EQ(PreferenceStore::GetInt("LEVEL"), 5);
    EXPECT_EQ(PreferenceStore::GetInt("HIGH_LEVEL"), 5);
    // Puts the record ahead of the next win, which only takes the running level from 5 to 6.
    PreferenceStore::SetInt("HIGH_LEVEL", 9);
    SaveSystem::MoveToNextLevel(Pick());
    EXPECT_EQ(PreferenceStore::GetInt("HIGH_LEVEL"), 9) << "only raised, never lowered";

    SaveSystem::SetHighScore(16);
    EXPECT_EQ(SaveSystem::GetHighScore(), 16);
    // Emptying the store drops the level keys written above, so the count below covers HIGH_SCORE
    // and anything SetHighScore might add.
    PreferenceStore::DeleteAll();
    PreferenceStore::SetInt("HIGH_SCORE", 16);
    SaveSystem::SetHighScore(16);
    SaveSystem::SetHighScore(3);
    EXPECT_EQ(PreferenceStore::All().size(), 1u) << "an equal or lower score writes nothing";
}

TEST_F(SaveSystemTest, VibrationIsAppliedOnTheFirstFrame) {
    PreferenceStore::SetInt("VIBRATE", 0);
    // Switched on beforehand, so the false after one frame must come from the component applying
    // the stored 0.
    Haptics::SetEnabled(true);
    scene().CreateObject("Save")->AddComponent<SaveSystem>();
    Frames(1);
    EXPECT_FALSE(Haptics::Enabled());
    SaveSystem::SetVibration(true);
    EXPECT_TRUE(Haptics::Enabled());
    EXPECT_EQ(PreferenceStore::GetInt("VIBRATE"), 1);
}

class UpgradeTest : public GameTestScene {
protected:
    // The balance is stored before the component is created, because the tests use the wallet
    // straight away without running a frame.
    CoinManager* Wallet(int coins) {
        PreferenceStore::SetInt("COINS", coins);
        return scene().CreateObject("Wallet")->AddComponent<CoinManager>();
    }
};

TEST_F(UpgradeTest, StrengthPricesFromAFreshInstall) {
    EXPECT_EQ(SaveSystem::GetStrengthLvl(), 1);
    EXPECT_EQ(SaveSystem::GetUpgradeCost(), 200);
    CoinManager* wallet = Wallet(100000);
    std::vector<int> paid;
    for (int i = 0; i < 7; ++i) {
        // The price is measured as the drop in the balance, so this checks what was really paid
        // and not just what was quoted.
        int before = wallet->Coins();
        ASSERT_TRUE(Purchases::UpgradeStrength());
        paid.push_back(before - wallet->Coins());
    }
    // The steps grow by 15 each time: 30, 45, 60, 75, 90, 105.
    EXPECT_EQ(paid, (std::vector<int>{200, 230, 275, 335, 410, 500, 605}));
    EXPECT_EQ(SaveSystem::GetStrengthLvl(), 8);
    // The same series in closed form: 200 + 15 * (36 - 1) = 725, which is 605 plus the next step
    // of 120.
    EXPECT_EQ(SaveSystem::GetUpgradeCost(), 200 + 15 * (8 * 9 / 2 - 1));
}

TEST_F(UpgradeTest, ExactBalanceAndOneShort) {
    // One below the first price of 200. The refusal must leave coins, level and price alone; one
    // more coin then pays exactly and leaves 0.
    CoinManager* wallet = Wallet(199);
    EXPECT_FALSE(SaveSystem::CheckUpgradeCost());
    EXPECT_FALSE(Purchases::UpgradeStrength());
    EXPECT_EQ(wallet->Coins(), 199);
    EXPECT_EQ(SaveSystem::GetStrengthLvl(), 1);
    EXPECT_FALSE(PreferenceStore::HasKey("STRENGTH_LVL_COST")) << "nothing written";
    wallet->AddCoins(1);
    EXPECT_TRUE(Purchases::UpgradeStrength());
    EXPECT_EQ(wallet->Coins(), 0);
    EXPECT_EQ(SaveSystem::GetStrengthLvl(), 2);
    EXPECT_EQ(SaveSystem::GetUpgradeCost(), 230);
}

TEST_F(UpgradeTest, StartLongerNumbers) {
    EXPECT_EQ(SaveSystem::START_LONG_UPGRADE_COST, 250);
    EXPECT_EQ(SaveSystem::START_LONG_MAX_TIMES, 2);
    // Must run before Wallet() adds a CoinManager to the scene.
    EXPECT_FALSE(SaveSystem::CheckStartLongCost()) << "no wallet in the scene";
    CoinManager* wallet = Wallet(249);
    EXPECT_FALSE(SaveSystem::CheckStartLongCost());
    wallet->AddCoins(1);
    EXPECT_TRUE(SaveSystem::CheckStartLongCost());
}

}  // namespace
}  // namespace tt::test
