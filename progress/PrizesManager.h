// PrizesManager: the fixed prize table of the shell levels (every fifth running level up to 50
// gives tail pattern 1 to 10) and the step that makes a level's prize the player's own in the
// unlock files. Built in code, never authored.
//   if (auto prize = PrizesManager::GetLevelPrize(t)) picture = catalogue.tailPatterns[prize->ID].thumb;
//   PrizesManager::MakePrizeAvailable(t - 1);   // on continue, once the level number moved on
// Depends on: Prize, SaveData.
#pragma once
#include <array>
#include <optional>

#include "progress/Prize.h"

namespace tt {

class SaveBatch;

namespace PrizesManager {
// One row per shell level, in level order.
inline const std::array<Prize, 10> PrizesList = {{
    {5, PrizeType::Pattern, 1, true, false},
    {10, PrizeType::Pattern, 2, true, false},
    {15, PrizeType::Pattern, 3, true, false},
    {20, PrizeType::Pattern, 4, true, false},
    {25, PrizeType::Pattern, 5, true, false},
    {30, PrizeType::Pattern, 6, true, false},
    {35, PrizeType::Pattern, 7, true, false},
    {40, PrizeType::Pattern, 8, true, false},
    {45, PrizeType::Pattern, 9, true, false},
    {50, PrizeType::Pattern, 10, true, false},
}};

// The first row for running level `lvl`; nothing for a level without a prize.
std::optional<Prize> GetLevelPrize(int lvl);
// Records the level's prize as owned (patterns and hair colours; other kinds record nothing)
// and returns it; a level without a prize changes nothing and returns nothing.
std::optional<Prize> MakePrizeAvailable(int lvl);
// The same as part of a player action's commit (the win screen's continue).
std::optional<Prize> MakePrizeAvailable(int lvl, SaveBatch& batch);

}  // namespace PrizesManager

}  // namespace tt
