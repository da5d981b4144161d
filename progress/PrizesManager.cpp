/*
 * Looks up a level's prize and records it in the unlock files; the form without a batch wraps the
 * other in a commit of its own.
 */
#include "progress/PrizesManager.h"

#include "platform/storage/SaveBatch.h"
#include "progress/SaveData.h"

namespace tt {

std::optional<Prize> PrizesManager::GetLevelPrize(int lvl) {
    for (const Prize& p : PrizesList)
        if (p.level == lvl) return p;
    return std::nullopt;
}

std::optional<Prize> PrizesManager::MakePrizeAvailable(int lvl) {
    SaveBatch batch;
    std::optional<Prize> p = MakePrizeAvailable(lvl, batch);
    batch.Commit(SaveBatch::OnFailure::KeepInMemory);
    return p;
}

std::optional<Prize> PrizesManager::MakePrizeAvailable(int lvl, SaveBatch& batch) {
    std::optional<Prize> p = GetLevelPrize(lvl);
    if (!p) return std::nullopt;
    // Level 15 finds the row with ID 3, so pattern 3 goes into the batch as paid.
    if (p->type == PrizeType::Pattern) SaveData::AddAvailablePattern(p->ID, p->paid, p->watchVideo, batch);
    if (p->type == PrizeType::Hair) SaveData::AddAvailableHairMaterial(p->ID, p->paid, p->watchVideo, batch);
    return p;
}

}  // namespace tt
