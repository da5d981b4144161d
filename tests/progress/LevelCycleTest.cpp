// The level cycle: the place in the group of five, the shell level, the bonus rule.
#include "progress/LevelCycle.h"

#include <gtest/gtest.h>

namespace tt::test {
namespace {

TEST(LevelCycleTest, GroupsOfFiveAndEverySixthABonus) {
    const struct {
        int running, place;
        bool shell, bonus;
    } cases[] = {
        {1, 1, false, false}, {4, 4, false, false}, {5, 5, true, false},  {6, 1, false, true},
        {10, 5, true, false}, {11, 1, false, false}, {12, 2, false, true}, {30, 5, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelCycle::PlaceInGroup(c.running), c.place) << c.running;
        EXPECT_EQ(LevelCycle::IsShellLevel(c.running), c.shell) << c.running;
        EXPECT_EQ(LevelCycle::IsBonusLevel(c.running), c.bonus) << c.running;
    }
}

}  // namespace
}  // namespace tt::test
