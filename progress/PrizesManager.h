// PrizesManager: the fixed prize table of the shell levels (every fifth running level up to 50
// gives tail pattern 1 to 10) and the step that makes a level's prize the player's own in the
// unlock files. Built in code, never authored; a component instance in a scene does nothing.
//   if (auto prize = PrizesManager::GetLevelPrize(t)) picture = catalogue.tailPatterns[prize->ID].thumb;
//   PrizesManager::MakePrizeAvailable(t - 1);   // on continue, once the level number moved on
// Depends on: Prize, SaveData.
#pragma once
#include <array>
#include <optional>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "progress/Prize.h"

namespace tt {

class SaveBatch;

class PrizesManager : public Component {
public:
    // One row per shell level, in level order.
    static inline const std::array<Prize, 10> PrizesList = {{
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
    static std::optional<Prize> GetLevelPrize(int lvl);
    // Records the level's prize as owned (patterns and hair colours; other kinds record nothing)
    // and returns it; a level without a prize changes nothing and returns nothing.
    static std::optional<Prize> MakePrizeAvailable(int lvl);
    // The same as part of a player action's commit (the win screen's continue).
    static std::optional<Prize> MakePrizeAvailable(int lvl, SaveBatch& batch);

    static void Reflect(Fields<PrizesManager>&) {}
};

}  // namespace tt
