/*
 * Makes the win screen, the gift shell screen and the prize reveal known to content by string
 * keys: first the component types, then the member functions their buttons run.
 */
#include "screens/RegisterRewards.h"

#include "customisation/NewSkinUnlockedScene.h"
#include "platform/content/ComponentTypes.h"
#include "platform/content/Operations.h"
#include "screens/GiftShellScreen.h"
#include "screens/WinScreenManager.h"

namespace tt {

void RegisterRewardTypes() {
    ComponentTypes::Register<WinScreenManager>("WinScreenManager");
    ComponentTypes::Register<GiftShellScreen>("GiftShellScreen");
    ComponentTypes::Register<NewSkinUnlockedScene>("NewSkinUnlockedScene");
    // The key is a plain string, separate from the function pointer beside it. Renaming the C++
    // method leaves the key as it was, and content that names an operation has to use exactly this
    // spelling, class name and dot included.
    Operations::Bind<WinScreenManager>("WinScreenManager.ContinueButtonClick", &WinScreenManager::ContinueButtonClick);
    Operations::Bind<WinScreenManager>("WinScreenManager.GetGiftButtonClick", &WinScreenManager::GetGiftButtonClick);
    Operations::Bind<WinScreenManager>("WinScreenManager.NoThanksGiftButtonClick",
                                       &WinScreenManager::NoThanksGiftButtonClick);
    Operations::Bind<GiftShellScreen>("GiftShellScreen.SelectShell", &GiftShellScreen::SelectShell);
    Operations::Bind<GiftShellScreen>("GiftShellScreen.ContinueBtn", &GiftShellScreen::ContinueBtn);
    Operations::Bind<NewSkinUnlockedScene>("NewSkinUnlockedScene.TakeIt", &NewSkinUnlockedScene::TakeIt);
    Operations::Bind<NewSkinUnlockedScene>("NewSkinUnlockedScene.NoThanks", &NewSkinUnlockedScene::NoThanks);
}

}  // namespace tt
