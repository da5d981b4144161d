// FailScreen: the level-failed screen. It shows the wallet's balance from before the level's
// small consolation, which the run paid as it failed (the pearls of the failed run are not
// paid); its replay button reloads the game scene at the same level.
// Depends on: core, content, ui; LevelManager, CoinManager, UIManager and AudioManager by Instance.
#pragma once
#include "game/Level.h"
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace tt {

class FailScreen : public Component {
public:
    Handle<GameObject> tapToStartLabel;  // prompt of the template; not touched here
    Handle<Label> levelLabel;            // caption of the template; not written here
    Handle<Label> coinsLabel;            // the wallet's balance before the consolation
    const Level* _level = nullptr;       // the level just played
    int rewardAmount = 0;                // the consolation paid

    // Button operation.
    void Replay();

    void Start() override;
    static void Reflect(Fields<FailScreen>& f) {
        f.Field("tapToStartLabel", &FailScreen::tapToStartLabel).Field("levelLabel", &FailScreen::levelLabel)
            .Field("coinsLabel", &FailScreen::coinsLabel).Field("rewardAmount", &FailScreen::rewardAmount);
    }
};

}  // namespace tt
