// Purchases: the three things pearls buy.
#include "progress/Purchases.h"

#include <algorithm>
#include <climits>

#include "platform/storage/SaveBatch.h"
#include "progress/CoinManager.h"
#include "progress/SaveData.h"
#include "progress/SaveSystem.h"

namespace tt::Purchases {

bool UpgradeStrength() {
    if (!SaveSystem::CheckUpgradeCost()) return false;
    const int cost = SaveSystem::GetUpgradeCost();
    CoinManager* wallet = CoinManager::Instance.Get();
    // Still needed after the cost check: without a wallet the balance counts as 0, which covers a
    // stored price of 0 or less.
    if (!wallet) return false;
    const int reached = SaveSystem::GetStrengthLvl();
    // The level being bought also sets the next price: with a step of 15, buying level 2 at 200
    // stores 200 + 15 * 2 = 230, and level 3 then stores 230 + 15 * 3 = 275.
    const int level = reached < INT_MAX ? reached + 1 : INT_MAX;
    // Held inside int however far it goes.
    const long long next =
        static_cast<long long>(cost) + static_cast<long long>(SaveSystem::STRENGTH_LVL_UPGRADE_INCREASE_COST) * level;
    SaveBatch batch;
    batch.SetInt(SaveSystem::PPK_STRENGTH_LVL, level);
    batch.SetInt(SaveSystem::PPK_STRENGTH_LVL_COST, static_cast<int>(std::min<long long>(next, INT_MAX)));
    return wallet->TrySpend(cost, batch);
}

bool BuyStartLonger() {
    CoinManager* wallet = CoinManager::Instance.Get();
    if (!wallet) return false;
    SaveBatch batch;
    batch.SetInt(SaveSystem::PPK_START_LONG_BOUGHT, SaveSystem::GetStartLongBought() + 1);
    return wallet->TrySpend(SaveSystem::START_LONG_UPGRADE_COST, batch);
}

bool BuyHairColour(int id, int price, const std::string& selectionKey) {
    CoinManager* wallet = CoinManager::Instance.Get();
    if (!wallet) return false;
    SaveBatch batch;
    // The unlock entry and the selection only wait in the batch here; TrySpend adds the balance
    // and commits all three, or refuses and saves none.
    SaveData::AddAvailableHairMaterial(id, true, false, batch);
    batch.SetInt(selectionKey, id);
    return wallet->TrySpend(price, batch);
}

}  // namespace tt::Purchases
