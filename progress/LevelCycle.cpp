// LevelCycle: the level draw past the table.
#include "progress/LevelCycle.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace tt::LevelCycle {

int TablePosition(int running, int tableSize, const std::function<bool(int position)>& isBonusRow) {
    if (running < 1) return 1;
    if (tableSize < 1) {
        Log::Error("GetCurrentLevel: the level table is empty");
        return 1;
    }
    if (running <= tableSize) return running;
    int r = Random::Range(1, tableSize + 1);
    if (!IsBonusLevel(running)) return r;
    // A table without a bonus row would make this draw forever; then the first draw stands.
    bool anyBonus = false;
    for (int k = 1; k <= tableSize && !anyBonus; ++k) anyBonus = isBonusRow(k);
    if (!anyBonus) {
        Log::Warning("GetCurrentLevel: no bonus level in the table; level " + std::to_string(running) +
                     " plays position " + std::to_string(r));
        return r;
    }
    while (!isBonusRow(r)) r = Random::Range(1, tableSize + 1);
    return r;
}

}  // namespace tt::LevelCycle
