/*
 * Connects the names that content uses to the UI code behind them: component classes, loaders for
 * sprites and fonts, and an operation that shows a toast. One call hands all of it to
 * ComponentTypes, Assets and Operations; no state is kept here. The toast operation is a pair of
 * functions, one that performs it and one that judges its arguments.
 */
#include "platform/ui/RegisterUi.h"

#include <algorithm>

#include "platform/content/Assets.h"
#include "platform/content/ComponentTypes.h"
#include "platform/content/Operations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/WorldLabel.h"

namespace tt {
namespace {
constexpr float kMaxToastSeconds = 3600.0f;  // a toast longer than an hour is a typo
}  // namespace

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
    // "Toast.Show COLOUR SECONDS TEXT...": for buttons in content and for scripts.
    Operations::Register(
        "Toast.Show",
        [](GameObject*, const OperationArgs& args) {
            // args[0] to args[2] are read without a count test, so the arguments must already have
            // passed the second function.
            ToastColor color = ToastColor::Black;
            // The index of the name becomes the enumerator, so the name table must keep the order
            // of the enum.
            for (size_t i = 0; i < EnumNames<ToastColor>::names.size(); ++i)
                if (args[0] == EnumNames<ToastColor>::names[i]) color = static_cast<ToastColor>(i);
            float seconds = 0.0f;
            ParseOperationArg(args[1], seconds);
            std::string text = args[2];
            // The text arrives split into words and is rejoined with single spaces: "Well", "done"
            // becomes "Well done".
            for (size_t i = 3; i < args.size(); ++i) text += " " + args[i];
            Toast::Show(text, seconds, color);
        },
        [](const OperationArgs& args) -> std::string {
            const auto& names = EnumNames<ToastColor>::names;
            float seconds = 0.0f;
            // The count is tested first because the later conditions index args. Both 0 and 3600
            // seconds pass.
            if (args.size() < 3 || std::find(names.begin(), names.end(), args[0]) == names.end() ||
                !ParseOperationArg(args[1], seconds) || seconds < 0.0f || seconds > kMaxToastSeconds)
                return "takes a colour (Black, Red, Purple, Magenta, Blue, Green, Yellow or Orange), seconds from 0 to " +
                       std::to_string(static_cast<int>(kMaxToastSeconds)) + " and a text";
            return "";
        });
}

}  // namespace tt
