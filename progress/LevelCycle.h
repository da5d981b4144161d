// LevelCycle: how the running level number ("TEMPLEVEL", from 1, without bound) cycles through
// the game: levels come in groups of five whose fifth is the shell level (its prize is won
// there), every sixth running level past the table plays a bonus level, and the table position
// to play is drawn from the running level. Named once here; the screens and the pickups ask.
// Depends on: core (Random, Log).
#pragma once
#include <functional>

namespace tt::LevelCycle {

constexpr int kGroupSize = 5;   // running levels per group; the last of a group is the shell level
constexpr int kBonusEvery = 6;  // every sixth running level is a bonus level

// The place 1..5 of running level `running` in its group.
constexpr int PlaceInGroup(int running) {
    const int p = running % kGroupSize;
    return p <= 0 ? p + kGroupSize : p;
}
constexpr bool IsShellLevel(int running) { return running % kGroupSize == 0; }
constexpr bool IsBonusLevel(int running) { return running % kBonusEvery == 0; }

// The table position (1..tableSize) to play for running level `running`: the level itself
// within the table; past it a random draw, a bonus row (`isBonusRow(position)`) on every sixth.
// A table without a bonus row keeps the first draw. An empty table answers 1.
int TablePosition(int running, int tableSize, const std::function<bool(int position)>& isBonusRow);

}  // namespace tt::LevelCycle
