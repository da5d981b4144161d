#include "game/RegisterGame.h"

#include "platform/content/ComponentTypes.h"
#include "platform/content/Operations.h"
#include "presentation/AudioManager.h"
#include "progress/CoinManager.h"

namespace tt {

void RegisterGameTypes() {
    ComponentTypes::Register<CoinManager>("CoinManager");
    ComponentTypes::Register<AudioManager>("AudioManager");
    Operations::Register("AudioManager.Play", [](GameObject* origin, const OperationArgs& args) {
        if (AudioManager* m = Operations::Target<AudioManager>(origin); m && !args.empty()) m->Play(args[0]);
    });
}

}  // namespace tt
