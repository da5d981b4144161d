// The shop scene's component types and operations. The shop scene carries the settings menu
// (screens/SettingsMenu: its sound and vibration switches) and the water's scrolling looks
// (presentation/), so this folder reaches up into those two: the one place the customisation
// folder depends on screens/ and presentation/. It stays because the shop is its own scene whose
// registration must name every component it holds; SettingsMenu::ApplySound (ShopManager) is the
// other edge of the same cycle: the shop applies the saved sound switch when it opens, as the
// game scene's settings menu does.
#include "customisation/RegisterShop.h"

#include "customisation/ShopManager.h"
#include "platform/content/ComponentTypes.h"
#include "platform/content/Operations.h"
#include "presentation/UW.h"
#include "presentation/WaterColor.h"
#include "screens/SettingsMenu.h"

namespace tt {

void RegisterShopTypes() {
    ComponentTypes::Register<ShopManager>("ShopManager");
    ComponentTypes::Register<SettingsMenu>("SettingsMenu");
    ComponentTypes::Register<WaterColor>("WaterColor");
    ComponentTypes::Register<UW>("UW");
    Operations::Bind<ShopManager>("ShopManager.LoadHairPanel", &ShopManager::LoadHairPanel);
    Operations::Bind<ShopManager>("ShopManager.LoadTailPanel", &ShopManager::LoadTailPanel);
    Operations::Bind<ShopManager>("ShopManager.LoadPatternPanel", &ShopManager::LoadPatternPanel);
    Operations::Bind<ShopManager>("ShopManager.ChangeSkin", &ShopManager::ChangeSkin);
    Operations::Bind<ShopManager>("ShopManager.CloseShop", &ShopManager::CloseShop);
    Operations::Bind<SettingsMenu>("SettingsMenu.ToggleMenu", &SettingsMenu::ToggleMenu);
    Operations::Bind<SettingsMenu>("SettingsMenu.VibrateBtn", &SettingsMenu::VibrateBtn);
    Operations::Bind<SettingsMenu>("SettingsMenu.SoundBtn", &SettingsMenu::SoundBtn);
}

}  // namespace tt
