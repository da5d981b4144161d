#include "platform/ui/RegisterUi.h"

#include "platform/content/Assets.h"
#include "platform/content/ComponentTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/WorldLabel.h"

namespace tt {

void RegisterUiTypes() {
    ComponentTypes::Register<Canvas>("Canvas");
    ComponentTypes::Register<RectTransform>("RectTransform");
    ComponentTypes::Register<Label>("Label");
    ComponentTypes::Register<UIImage>("UIImage");
    ComponentTypes::Register<Button>("Button");
    ComponentTypes::Register<GridLayout>("GridLayout");
    ComponentTypes::Register<HorizontalLayout>("HorizontalLayout");
    ComponentTypes::Register<ScrollView>("ScrollView");
    ComponentTypes::Register<WorldLabel>("WorldLabel");
    Assets::RegisterLoader<Sprite>([](const std::string& path) { return Sprite::Load(path); });
    Assets::RegisterLoader<Font>([](const std::string& path) { return Font::FromFile(path); });
}

}  // namespace tt
