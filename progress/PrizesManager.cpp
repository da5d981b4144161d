#include "progress/PrizesManager.h"

#include "progress/SaveData.h"

namespace tt {

std::optional<Prize> PrizesManager::GetLevelPrize(int lvl) {
    for (const Prize& p : PrizesList)
        if (p.level == lvl) return p;
    return std::nullopt;
}

std::optional<Prize> PrizesManager::MakePrizeAvailable(int lvl) {
    std::optional<Prize> p = GetLevelPrize(lvl);
    if (!p) return std::nullopt;
    if (p->type == PrizeType::Pattern) SaveData::AddAvailablePattern(p->ID, p->payed, p->watchVideo);
    if (p->type == PrizeType::Hair) SaveData::AddAvailableHairMaterial(p->ID, p->payed, p->watchVideo);
    return p;
}

}  // namespace tt
