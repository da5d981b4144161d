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
    CoinManager* wallet = CoinManager::Instance.Get();
    if (coinsLabel) coinsLabel->text = std::to_string(wallet ? wallet->Coins() : 0);
    if (!_level) {
        Log::Error("FailScreen: no level is being played");
        return;
    }
    rewardAmount = _level->loseReward;
    if (wallet) wallet->Earn(rewardAmount);
}

void FailScreen::Replay() {
    AudioManager::Click();
    if (UIManager* ui = UIManager::Instance.Get()) ui->ReloadScene();
}

}  // namespace tt
