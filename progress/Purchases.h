// Purchases: every way the player spends pearls, in one place. Each purchase is one saved change
// of the wallet and what it bought (through CoinManager::TrySpend and a SaveBatch), so a
// purchase that cannot be paid or saved changes nothing, and the wallet never goes below zero.
//   if (Purchases::UpgradeStrength()) ...                 // the home screen's strength button
//   if (Purchases::BuyStartLonger()) ...                  // the home screen's start-longer button
//   if (Purchases::BuyHairColour(id, price, key)) ...     // the shop's hair colours
// Depends on: storage (SaveBatch); progress (CoinManager, SaveSystem, SaveData).
#pragma once
#include <string>

namespace tt::Purchases {

// One strength level for the stored price; the level, the wallet and the next price in one
// commit (the price step grows with the level reached: 200, 230, 275, 335, ...).
bool UpgradeStrength();
// One start-longer purchase for SaveSystem::START_LONG_UPGRADE_COST, stored until the next run.
bool BuyStartLonger();
// Hair colour `id` for `price`: its paid entry in the hair unlock file and the selection stored
// under `selectionKey`, with the wallet, in one commit.
bool BuyHairColour(int id, int price, const std::string& selectionKey);

}  // namespace tt::Purchases
