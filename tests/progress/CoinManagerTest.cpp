// The pearl wallet: fresh installs, stored changes, the change event, a second wallet, purchases
// through TrySpend (short, negative, not saved), payments through Earn, and no overflow.
#include "progress/CoinManager.h"

#include <climits>

#include "platform/storage/SaveBatch.h"
#include "platform/ui/Toast.h"

#include "tests/platform/storage/StorageTestSupport.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

// Runs wallets against the preference store and checks the balance in memory and the stored one
// side by side. A wallet takes its balance from the COINS key when it enters the scene, or from
// initialCoins if the key is absent, so tests that need a given balance write the key first. Later
// changes go to the store at once.
class CoinManagerTest : public GameTestScene {
protected:
    CoinManager* MakeWallet(int initial) {
        // Built detached so that initialCoins is set before the wallet enters the scene and reads
        // it.
        auto* w = scene().CreateDetached("Wallet")->AddComponent<CoinManager>();
        w->initialCoins = initial;
        scene().AttachDetached(w->gameObject(), nullptr);
        return w;
    }
};

TEST_F(CoinManagerTest, FreshInstallStartsWithInitialCoinsAndStoresNothingUntilAChange) {
    CoinManager* w = MakeWallet(150);
    EXPECT_EQ(CoinManager::Instance.Get(), w);
    EXPECT_EQ(w->Coins(), 150);
    EXPECT_FALSE(PreferenceStore::HasKey("COINS"));
    w->AddCoins(0);
    EXPECT_EQ(PreferenceStore::GetInt("COINS", -1), 150) << "AddCoins(0) still stores";
    w->RemoveCoins(200);
    EXPECT_EQ(w->Coins(), -50) << "the wallet puts no floor under the balance";
    EXPECT_EQ(PreferenceStore::GetInt("COINS", -1), -50) << "every change is stored at once";
}

TEST_F(CoinManagerTest, SecondWalletStaysUnregisteredAndTheNextSceneReloads) {
    CoinManager* first = MakeWallet(10);
    CoinManager* second = MakeWallet(99);
    EXPECT_EQ(CoinManager::Instance.Get(), first);
    EXPECT_EQ(second->Coins(), 0);
    first->AddCoins(5);
    ReloadEmpty();
    EXPECT_FALSE(CoinManager::Instance);
    // The first wallet stored 10 + 5, so the new one loads 15 and ignores its own initialCoins.
    EXPECT_EQ(MakeWallet(10)->Coins(), 15);
}

TEST_F(CoinManagerTest, TrySpendTakesOnlyWhatTheBalanceCoversAndNeverGoesNegative) {
    struct Case {
        int balance, amount;
        bool spent;
        int after;
    };
    const Case cases[] = {{300, 300, true, 0}, {299, 300, false, 299}, {300, -5, false, 300}, {0, 0, true, 0}, {INT_MAX, INT_MAX, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " of " + std::to_string(c.balance));
        PreferenceStore::SetInt("COINS", c.balance);
        CoinManager* w = MakeWallet(0);
        SaveBatch with;
        with.SetInt("BOUGHT", c.amount);
        EXPECT_EQ(w->TrySpend(c.amount, with), c.spent);
        EXPECT_EQ(w->Coins(), c.after);
        EXPECT_EQ(PreferenceStore::GetInt("COINS", -1), c.after);
        EXPECT_EQ(PreferenceStore::HasKey("BOUGHT"), c.spent) << "what it buys is saved with it, or not at all";
        // The key has to go before the next case, where a refused purchase is judged by its
        // absence.
        PreferenceStore::DeleteKey("BOUGHT");
        ReloadEmpty();
    }
}

TEST_F(CoinManagerTest, EarnAndTheOldOperationsSaturateInsteadOfOverflowing) {
    PreferenceStore::SetInt("COINS", 2147483600);
    CoinManager* w = MakeWallet(0);
    // 2147483600 + 102 would pass the largest int, 2147483647, by 55.
    w->Earn(102);
    EXPECT_EQ(w->Coins(), INT_MAX) << "a win on a full wallet stops at the largest int";
    EXPECT_EQ(PreferenceStore::GetInt("COINS"), INT_MAX);
    w->Earn(-50);
    EXPECT_EQ(w->Coins(), INT_MAX) << "a negative payment is no payment";
    w->AddCoins(INT_MAX);
    EXPECT_EQ(w->Coins(), INT_MAX);
    // The balance goes from INT_MAX to 0, then to -INT_MAX, one above INT_MIN; the third call
    // would wrap and stops at INT_MIN instead.
    w->RemoveCoins(INT_MAX);
    w->RemoveCoins(INT_MAX);
    w->RemoveCoins(INT_MAX);
    EXPECT_EQ(w->Coins(), INT_MIN) << "RemoveCoins keeps no floor, but never wraps";
}

// A purchase that cannot be saved is refused with the toast; a payment that cannot be saved
// stays in the balance for the run.
TEST_F(CoinManagerTest, WithoutAStoreOnDiskPurchasesAreRefusedAndPaymentsHoldForTheRun) {
    PreferenceStore::SetInt("COINS", 500);
    // A plain file where a directory is needed keeps the store from opening there, so values set
    // from here on live in memory. The 500 written before it is in the real store, and is what the
    // last check finds after reopening.
    test::WriteFile(dataDir / "blocker", "");
    PreferenceStore::Open(dataDir / "blocker" / "prefs.sqlite3");
    PreferenceStore::SetInt("COINS", 500);
    CoinManager* w = MakeWallet(0);
    Toast::Clear();
    EXPECT_FALSE(w->TrySpend(250));
    EXPECT_EQ(w->Coins(), 500);
    EXPECT_EQ(Toast::text(), CoinManager::kNotSavedText);
    EXPECT_EQ(Toast::color(), ToastColor::Red);
    w->Earn(40);
    EXPECT_EQ(w->Coins(), 540);
    EXPECT_EQ(PreferenceStore::GetInt("COINS"), 540) << "for this run";
    PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
    EXPECT_EQ(PreferenceStore::GetInt("COINS"), 500) << "nothing reached the disk";
}

}  // namespace
}  // namespace tt::test
