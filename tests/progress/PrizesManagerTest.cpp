// The prize table: which running levels award which pattern, and making a prize owned.
#include "progress/PrizesManager.h"

#include <filesystem>

#include "progress/SaveData.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

using PrizesManagerTest = GameTestScene;

// Checks the level prize lookup over a range of levels, then the call that turns a prize into an
// owned pattern on disk. That call finds the prize by its level, writes it to the pattern file and
// returns it; for a level without a prize it returns nothing and writes nothing.
TEST_F(PrizesManagerTest, EveryFifthLevelUpToFiftyAwardsTheNextPattern) {
    // Starting at -5 covers a negative multiple of 5 and 0, which pass the remainder test but lie
    // below the first prize.
    for (int lvl = -5; lvl <= 60; ++lvl) {
        SCOPED_TRACE(lvl);
        std::optional<Prize> p = PrizesManager::GetLevelPrize(lvl);
        if (lvl >= 5 && lvl <= 50 && lvl % 5 == 0) {
            ASSERT_TRUE(p);
            EXPECT_EQ(p->level, lvl);
            EXPECT_EQ(p->type, PrizeType::Pattern);
            EXPECT_EQ(p->ID, lvl / 5) << "5 gives pattern 1, 50 gives pattern 10";
            EXPECT_TRUE(p->paid);
            EXPECT_FALSE(p->watchVideo);
        } else {
            EXPECT_EQ(p, std::nullopt) << "0, 7 and 55 have no prize";
        }
    }
}

TEST_F(PrizesManagerTest, MakingAPrizeAvailableOnAFreshInstallCreatesThePatternFile) {
    std::optional<Prize> p = PrizesManager::MakePrizeAvailable(10);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->ID, 2);
    // The whole text is compared, so a changed key name, key order or default tail_id fails here.
    EXPECT_EQ(DataDirectory::ReadText("UnlockedPatterns.json"),
              R"({"tail_id":0,"patterns":[{"ID":2,"payed":true,"watchVideo":false}]})");
    EXPECT_FALSE(DataDirectory::Exists("UnlockedHairMaterials.json"));

    PrizesManager::MakePrizeAvailable(10);  // twice only rewrites the flags
    EXPECT_EQ(SaveData::ReadUnlockedPatternsFromJson()->patterns.size(), 1u);
}

TEST_F(PrizesManagerTest, ALevelWithoutAPrizeChangesNoFile) {
    EXPECT_EQ(PrizesManager::MakePrizeAvailable(12), std::nullopt);
    EXPECT_FALSE(DataDirectory::Exists("UnlockedPatterns.json"));
    EXPECT_FALSE(DataDirectory::Exists("UnlockedHairMaterials.json"));
}

}  // namespace
}  // namespace tt::test
