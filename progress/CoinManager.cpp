/*
 * Keeps the pearl balance in `_coins`, loaded by Awake, and changes it by two routes. AddCoins and
 * RemoveCoins write the new balance straight to the store, while TrySpend and Earn put it in a
 * SaveBatch and commit it with the action's other changes. Both routes report the signed change to
 * Tally for the process-wide totals.
 */
#include "progress/CoinManager.h"

#include <climits>
#include <cstdint>

#include "platform/content/Reflect.h"
#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBatch.h"
#include "platform/ui/Toast.h"

namespace tt {

void CoinManager::Reflect(Fields<CoinManager>& f) {
    f.Field("initialCoins", &CoinManager::initialCoins, Between(0, kMaxAuthoredPearls));
}

namespace {
// `balance` + `amount` held inside int.
int Saturated(int balance, long long amount) {
    // The sum is made in 64 bits so the limit is tested before narrowing: 2147483600 + 100 gives
    // 2147483700, held at 2147483647.
    const long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : sum));
}
}  // namespace

void CoinManager::Awake() {
    if (Instance) return;  // a second wallet in the scene stays unregistered with a balance of 0
    Instance = this;
    Load();
}

void CoinManager::Load() { _coins = PreferenceStore::GetInt(PPK_COINS, initialCoins); }

void CoinManager::AddCoins(int amount) {
    Tally(amount);
    _coins = Saturated(_coins, amount);
    StoreAndNotify();
}

void CoinManager::RemoveCoins(int amount) {
    // Widened before negating, since the negative of INT_MIN does not fit in int.
    Tally(-static_cast<long long>(amount));
    _coins = Saturated(_coins, -static_cast<long long>(amount));
    StoreAndNotify();
}

void CoinManager::Tally(long long change) { (change >= 0 ? paidIn_ : paidOut_) += change >= 0 ? change : -change; }

void CoinManager::StoreAndNotify() {
    PreferenceStore::SetInt(PPK_COINS, _coins);
}

bool CoinManager::TrySpend(int amount, SaveBatch& with) {
    if (!CanSpend(amount)) return false;
    // `_coins` stays untouched until the commit succeeds, so a refusal has no balance to restore.
    with.SetInt(PPK_COINS, _coins - amount);
    if (!with.Commit(SaveBatch::OnFailure::Refuse)) {
        Toast::Show(kNotSavedText, kNotSavedSeconds, ToastColor::Red);
        Log::Error("wallet: a purchase of " + std::to_string(amount) + " pearls was refused: it could not be saved");
        return false;
    }
    _coins -= amount;
    Tally(-static_cast<long long>(amount));
    return true;
}

bool CoinManager::TrySpend(int amount) {
    SaveBatch alone;
    return TrySpend(amount, alone);
}

void CoinManager::Earn(int amount, SaveBatch& with) {
    if (amount < 0) {
        Log::Error("wallet: a payment of " + std::to_string(amount) + " pearls is no payment; ignored");
        // Carries on with 0, so the action's other changes in the batch are still committed.
        amount = 0;
    }
    Tally(amount);
    _coins = Saturated(_coins, amount);
    with.SetInt(PPK_COINS, _coins);
    with.Commit(SaveBatch::OnFailure::KeepInMemory);  // logs what it could not save
}

void CoinManager::Earn(int amount) {
    SaveBatch alone;
    Earn(amount, alone);
}

}  // namespace tt
