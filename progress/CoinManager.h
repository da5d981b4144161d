// CoinManager: the pearl wallet. Holds the balance of pearls and stores every change at once
// under "COINS"; one per scene that shows or changes the balance, reached through `Instance`.
// Every purchase goes through TrySpend and every payment through Earn, each with the other saved
// changes of the same player action in one SaveBatch, so the balance and what it bought are saved
// together or not at all:
//   SaveBatch batch;
//   batch.SetInt("STRENGTH_LVL", level + 1);
//   if (wallet->TrySpend(price, batch)) { /* paid and saved */ }
// TrySpend refuses when the balance is short, never leaves it negative, and refuses (with the
// toast kNotSavedText) when the action cannot be saved, so nothing is charged for what would be
// gone after a restart. Earn saturates at the largest int; a payment that cannot be saved stays
// in the balance for the run (logged). AddCoins and RemoveCoins keep their plain meaning (no
// floor under the balance) for content and tests, saturating instead of overflowing.
// Depends on: core, content, storage (PreferenceStore, SaveBatch), ui/Toast.
#pragma once
#include <string>
#include <vector>

#include "progress/Pearls.h"
#include "platform/core/Component.h"

namespace tt {

template <class T> class Fields;

class SaveBatch;

class CoinManager : public Component {
public:
    static inline Handle<CoinManager> Instance;  // the live wallet: the first one created while none is live
    static constexpr const char* PPK_COINS = "COINS";
    // The toast of a purchase refused because it could not be saved.
    static constexpr const char* kNotSavedText = "Could not save, try again";
    static constexpr float kNotSavedSeconds = 3.0f;

    int initialCoins = 0;  // the balance of a fresh install: the default on read of "COINS"

    int Coins() const { return _coins; }
    void AddCoins(int amount);
    void RemoveCoins(int amount);
    void Load();

    // Whether the balance covers a purchase of `amount` (0 or more).
    bool CanSpend(int amount) const { return amount >= 0 && _coins >= amount; }
    // Takes `amount` and commits it with `with`'s changes; false, with nothing changed, when the
    // balance is short, the amount negative, or the action cannot be saved (then with the toast).
    bool TrySpend(int amount, SaveBatch& with);
    bool TrySpend(int amount);
    // Pays `amount` (0 or more; the balance stops at the largest int) and commits it with
    // `with`'s changes; what cannot be saved holds for this run.
    void Earn(int amount, SaveBatch& with);
    void Earn(int amount);

    // What every wallet of this process paid in and took out, for the soak's ledger check.
    static long long PaidIn() { return paidIn_; }
    static long long PaidOut() { return paidOut_; }

    void Awake() override;
    static void Reflect(Fields<CoinManager>& f);

private:
    void StoreAndNotify();
    int _coins = 0;  // the balance
    // Process-wide totals of the amounts paid in and taken out (a refused purchase counts nothing).
    static inline long long paidIn_ = 0, paidOut_ = 0;
    static void Tally(long long change);
};

}  // namespace tt
