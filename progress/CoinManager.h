// CoinManager: the pearl wallet. Holds the balance of pearls and stores every change at once
// under "COINS"; one per scene that shows or changes the balance, reached through `Instance`.
// Depends on: core, content, storage.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"

namespace tt {

class CoinManager : public Component {
public:
    static inline Handle<CoinManager> Instance;  // the live wallet: the first one created while none is live
    static constexpr const char* PPK_COINS = "COINS";

    int initialCoins = 0;  // the balance of a fresh install: the default on read of "COINS"

    int Coins() const { return _coins; }
    void AddCoins(int amount);
    void RemoveCoins(int amount);
    void Load();

    // Raised after every change with the new balance. Subscribing is safe from any thread.
    using CoinsHandler = std::function<void(int)>;
    static int SubscribeCoinsUpdated(CoinsHandler handler);  // returns a token for Unsubscribe
    static void UnsubscribeCoinsUpdated(int token);

    void Awake() override;
    static void Reflect(Fields<CoinManager>& f) { f.Field("initialCoins", &CoinManager::initialCoins); }

private:
    void StoreAndNotify();
    int _coins = 0;  // the balance
};

}  // namespace tt
