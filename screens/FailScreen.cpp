#include "screens/FailScreen.h"

#include <string>

#include "game/LevelManager.h"
#include "platform/core/Log.h"
#include "presentation/AudioManager.h"
#include "progress/CoinManager.h"
#include "screens/UIManager.h"

namespace tt {

void FailScreen::Start() {
    LevelManager* manager = LevelManager::Instance.Get();
    _level = manager ? manager->currentLevel : nullptr;
    // The run paid the consolation as it failed; the counter shows the balance from before it.
    rewardAmount = manager ? manager->run().reward() : 0;
    CoinManager* wallet = CoinManager::Instance.Get();
    if (coinsLabel) coinsLabel->text = std::to_string(wallet ? wallet->Coins() - rewardAmount : 0);
    if (!_level) Log::Error("FailScreen: no level is being played");
}

void FailScreen::Replay() {
    AudioManager::Click();
    if (UIManager* ui = UIManager::Instance.Get()) ui->ReloadScene();
}

}  // namespace tt
