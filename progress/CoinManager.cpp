#include "progress/CoinManager.h"

#include "platform/core/Event.h"
#include "platform/storage/PreferenceStore.h"

namespace tt {
namespace {
Event<int>& CoinsUpdated() {
    static Event<int> event;
    return event;
}
}  // namespace

void CoinManager::Awake() {
    if (Instance) return;  // a second wallet in the scene stays unregistered with a balance of 0
    Instance = this;
    Load();
}

void CoinManager::Load() { _coins = PreferenceStore::GetInt(PPK_COINS, initialCoins); }

void CoinManager::AddCoins(int amount) {
    _coins += amount;
    StoreAndNotify();
}

void CoinManager::RemoveCoins(int amount) {
    _coins -= amount;
    StoreAndNotify();
}

void CoinManager::StoreAndNotify() {
    PreferenceStore::SetInt(PPK_COINS, _coins);
    CoinsUpdated().Raise(_coins);
}

int CoinManager::SubscribeCoinsUpdated(CoinsHandler handler) { return CoinsUpdated().Subscribe(std::move(handler)); }
void CoinManager::UnsubscribeCoinsUpdated(int token) { CoinsUpdated().Unsubscribe(token); }

}  // namespace tt
