/*
 * Fills the registries through which content reaches C++ by name: component types, and operations
 * that call into components. RegisterEverything is the full entry point; it registers the engine
 * layers and then calls RegisterGameTypes, which adds the game's own entries and calls the
 * registration function of each game folder. The strings are a contract with the authored files:
 * renaming a class or method does not change them, and changing a string cuts off content that
 * uses it.
 */
#include "game/RegisterGame.h"

#include "platform/content/ComponentTypes.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/LevelPrefab.h"
#include "customisation/RegisterCustomisation.h"
#include "customisation/RegisterShop.h"
#include "mermaid/RegisterFinish.h"
#include "mermaid/RegisterMermaid.h"
#include "obstacles/RegisterObstacles.h"
#include "platform/content/Operations.h"
#include "progress/SaveSystem.h"
#include "screens/RegisterRewards.h"
#include "screens/RegisterScreens.h"
#include "screens/TweenAnimate.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraController.h"
#include "presentation/FinishCameraController.h"
#include "screens/FinishStepScreen.h"
#include "presentation/ClothMesh.h"
#include "presentation/UnderwaterEffect.h"
#include "progress/CoinManager.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/path/RegisterPath.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/content/Template.h"
#include "platform/input/RegisterInput.h"
#include "platform/render/RegisterRender.h"
#include "platform/tween/RegisterTween.h"
#include "platform/ui/RegisterUi.h"

namespace tt {

// Has no guard of its own: the run-once flag sits in RegisterEverything, so a direct call goes
// through the whole list again.
void RegisterGameTypes() {
    ComponentTypes::Register<CameraController>("CameraController");
    ComponentTypes::Register<FinishCameraController>("FinishCameraController");
    ComponentTypes::Register<FinishStepScreen>("FinishStepScreen");
    Operations::Bind<CameraController>("CameraController.ChangeToFollowTail", &CameraController::ChangeToFollowTail);
    Operations::Bind<CameraController>("CameraController.StopWaterSFX", &CameraController::StopWaterSFX);
    Operations::Bind<FinishCameraController>("FinishCameraController.PlayConfetti", &FinishCameraController::PlayConfetti);
    RegisterMermaidTypes();
    RegisterFinishTypes();
    RegisterScreenTypes();
    RegisterRewardTypes();
    RegisterCustomisationTypes();
    RegisterShopTypes();
    RegisterObstaclesTypes();
    ComponentTypes::Register<GameManager>("GameManager");
    ComponentTypes::Register<LevelManager>("LevelManager");
    // Level::IsBonusLevel compares the "type" value in a template's JSON with this same string, so
    // the two have to change together.
    ComponentTypes::Register<LevelPrefab>("LevelPrefab");
    ComponentTypes::Register<SaveSystem>("SaveSystem");
    ComponentTypes::Register<CoinManager>("CoinManager");
    ComponentTypes::Register<AudioManager>("AudioManager");
    ComponentTypes::Register<TweenAnimate>("TweenAnimate");
    ComponentTypes::Register<ClothMesh>("ClothMesh");
    ComponentTypes::Register<UnderwaterEffect>("UnderwaterEffect");
    Operations::Bind<GameManager>("GameManager.ChangeCameraToFinish", &GameManager::ChangeCameraToFinish);
    // The scene loaders are static, so the lambda ignores the origin object and the arguments, and
    // no GameManager has to exist for the call.
    Operations::Register("GameManager.LoadHomeScene", [](GameObject*, const OperationArgs&) { GameManager::LoadHomeScene(); });
    Operations::Register("GameManager.LoadShopScene", [](GameObject*, const OperationArgs&) { GameManager::LoadShopScene(); });
    Operations::Register("GameManager.LoadPrizeScene", [](GameObject*, const OperationArgs&) { GameManager::LoadPrizeScene(); });
    // These end in Run::Enter, which refuses the current phase and any move out of a result: a
    // second LevelStart while swimming, or LevelFailed after LevelComplete, changes nothing.
    Operations::Bind<LevelManager>("LevelManager.LevelStart", &LevelManager::LevelStart);
    Operations::Bind<LevelManager>("LevelManager.LevelComplete", &LevelManager::LevelComplete);
    Operations::Bind<LevelManager>("LevelManager.LevelFailed", &LevelManager::LevelFailed);
    // A finished run cannot leave Won or Failed, so playing again means loading the active scene
    // anew, with a new run.
    Operations::Bind<LevelManager>("LevelManager.ReloadLevel", &LevelManager::ReloadLevel);
    Operations::Bind<LevelManager>("LevelManager.LevelFinishStepTailCalculation", &LevelManager::LevelFinishStepTailCalculation);
    Operations::Bind<LevelPrefab>("LevelPrefab.Accelerate", &LevelPrefab::Accelerate);
    Operations::Bind<LevelPrefab>("LevelPrefab.Decelerate", &LevelPrefab::Decelerate);
    Operations::Bind<LevelPrefab>("LevelPrefab.LastJump", &LevelPrefab::LastJump);
    Operations::Bind<LevelPrefab>("LevelPrefab.HasArrived", &LevelPrefab::HasArrived);
    // Written out because Play needs an argument from content: the first one. With no AudioManager
    // found or no arguments the operation does nothing, and the empty check has to come before
    // args[0].
    Operations::Register("AudioManager.Play", [](GameObject* origin, const OperationArgs& args) {
        if (AudioManager* m = Operations::Target<AudioManager>(origin); m && !args.empty()) m->Play(args[0]);
    });
}

void RegisterEverything() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call made from inside one of the registrations returns at
    // once instead of recursing.
    done = true;
    RegisterTemplateLoader();
    RegisterAudioTypes();
    RegisterAnimationTypes();
    RegisterPathTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterTweenTypes();
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterGameTypes();
}

}  // namespace tt
