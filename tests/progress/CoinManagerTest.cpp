// The pearl wallet: fresh installs, stored changes, the change event, a second wallet.
#include "progress/CoinManager.h"

#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

class CoinManagerTest : public GameTestScene {
protected:
    CoinManager* MakeWallet(int initial) {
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
    std::vector<int> seen;
    int token = CoinManager::SubscribeCoinsUpdated([&](int balance) {
        seen.push_back(balance);
        EXPECT_EQ(PreferenceStore::GetInt("COINS", -1), balance) << "the store is written before the event";
    });
    w->AddCoins(0);
    EXPECT_EQ(PreferenceStore::GetInt("COINS", -1), 150) << "AddCoins(0) still stores";
    w->RemoveCoins(200);
    EXPECT_EQ(w->Coins(), -50) << "the wallet puts no floor under the balance";
    CoinManager::UnsubscribeCoinsUpdated(token);
    w->AddCoins(1);
    EXPECT_EQ(seen, (std::vector<int>{150, -50}));
}

TEST_F(CoinManagerTest, SecondWalletStaysUnregisteredAndTheNextSceneReloads) {
    CoinManager* first = MakeWallet(10);
    CoinManager* second = MakeWallet(99);
    EXPECT_EQ(CoinManager::Instance.Get(), first);
    EXPECT_EQ(second->Coins(), 0);
    first->AddCoins(5);
    ReloadEmpty();
    EXPECT_FALSE(CoinManager::Instance);
    EXPECT_EQ(MakeWallet(10)->Coins(), 15);
}

}  // namespace
}  // namespace tt::test
