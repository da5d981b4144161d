#include "progress/CoinManager.h"

#include <map>

#include "platform/storage/PreferenceStore.h"

namespace tt {
namespace {
struct Subscribers {
    std::mutex lock;                          // subscription may come from any thread
    std::map<int, CoinManager::CoinsHandler> handlers{{0, [](int) {}}};  // one handler that does nothing
    int nextToken = 1;
};
Subscribers& CoinsUpdated() {
    static Subscribers subscribers;
    return subscribers;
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
    std::vector<CoinsHandler> handlers;
    {
        std::lock_guard<std::mutex> guard(CoinsUpdated().lock);
        for (auto& [token, h] : CoinsUpdated().handlers) handlers.push_back(h);
    }
    for (auto& h : handlers) h(_coins);
}

int CoinManager::SubscribeCoinsUpdated(CoinsHandler handler) {
    std::lock_guard<std::mutex> guard(CoinsUpdated().lock);
    int token = CoinsUpdated().nextToken++;
    CoinsUpdated().handlers.emplace(token, std::move(handler));
    return token;
}

void CoinManager::UnsubscribeCoinsUpdated(int token) {
    std::lock_guard<std::mutex> guard(CoinsUpdated().lock);
    if (token != 0) CoinsUpdated().handlers.erase(token);
}

}  // namespace tt
