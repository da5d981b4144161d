/*
 * Fills the two lookup tables content goes through: one maps a type name to a component class, the
 * other maps an operation name to a member function. The screens come first, then the effects
 * components that share the run with them, then the operations. A single call of the one function
 * here does all of it.
 */
#include "screens/RegisterScreens.h"

#include "platform/content/ComponentTypes.h"
#include "platform/content/Operations.h"
#include "presentation/AmbientMotion.h"
#include "presentation/Caustics.h"
#include "presentation/FinishStepAnnouncer.h"
#include "presentation/TailLossEffect.h"
#include "presentation/VFXController.h"
#include "screens/FailScreen.h"
#include "screens/GameplayScreen.h"
#include "screens/HomeScreen.h"
#include "screens/PopIn.h"
#include "screens/UIManager.h"

namespace tt {

void RegisterScreenTypes() {
    ComponentTypes::Register<UIManager>("UIManager");
    ComponentTypes::Register<HomeScreen>("HomeScreen");
    ComponentTypes::Register<GameplayScreen>("GameplayScreen");
    ComponentTypes::Register<FailScreen>("FailScreen");
    ComponentTypes::Register<PopIn>("PopIn");
    // These five come from the presentation folder and get no operation below, so content can
    // place them on objects but cannot bind a button to them through this function.
    ComponentTypes::Register<VFXController>("VFXController");
    ComponentTypes::Register<TailLossEffect>("TailLossEffect");
    ComponentTypes::Register<FinishStepAnnouncer>("FinishStepAnnouncer");
    ComponentTypes::Register<Caustics>("Caustics");
    ComponentTypes::Register<AmbientMotion>("AmbientMotion");
    // Each key repeats the class name and the method name with a dot between, and the template
    // argument names the class whose instance receives the call. A new button handler needs its
    // own line here before content can refer to it.
    Operations::Bind<HomeScreen>("HomeScreen.StartGame", &HomeScreen::StartGame);
    Operations::Bind<HomeScreen>("HomeScreen.OpenShop", &HomeScreen::OpenShop);
    Operations::Bind<HomeScreen>("HomeScreen.UpgradeStrengthBtn", &HomeScreen::UpgradeStrengthBtn);
    Operations::Bind<HomeScreen>("HomeScreen.StartLongerBtn", &HomeScreen::StartLongerBtn);
    Operations::Bind<FailScreen>("FailScreen.Replay", &FailScreen::Replay);
    Operations::Bind<GameplayScreen>("GameplayScreen.HideSwipeIndicator", &GameplayScreen::HideSwipeIndicator);
    Operations::Bind<GameplayScreen>("GameplayScreen.ShowObstacleDestroyedMessage",
                                     &GameplayScreen::ShowObstacleDestroyedMessage);
    // The same loads that the run's phase changes trigger in UIManager::Start can also be called
    // from content. ClearScreen has no key: it is reached through the loads and ReloadScene.
    Operations::Bind<UIManager>("UIManager.LoadHomeScreen", &UIManager::LoadHomeScreen);
    Operations::Bind<UIManager>("UIManager.LoadGameplayScreen", &UIManager::LoadGameplayScreen);
    Operations::Bind<UIManager>("UIManager.LoadLevelFinishStep", &UIManager::LoadLevelFinishStep);
    Operations::Bind<UIManager>("UIManager.LoadWinScreen", &UIManager::LoadWinScreen);
    Operations::Bind<UIManager>("UIManager.LoadLoseScreen", &UIManager::LoadLoseScreen);
    Operations::Bind<UIManager>("UIManager.LoadShellRewardScreen", &UIManager::LoadShellRewardScreen);
    Operations::Bind<UIManager>("UIManager.ReloadScene", &UIManager::ReloadScene);
    Operations::Bind<UIManager>("UIManager.UpdateRushProgress", &UIManager::UpdateRushProgress);
    Operations::Bind<UIManager>("UIManager.UpdateLevelProgress", &UIManager::UpdateLevelProgress);
}

}  // namespace tt
