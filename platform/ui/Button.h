// Button: a UI element that takes taps. A press counts when the pointer goes down and comes up
// over the same button (a drag that turns into scrolling cancels it). A press runs the
// operation bound in content ("onClick": "HomeScreen.StartGame"), then the click action set by
// code, if any. Inactive buttons, disabled ones and those with `interactable` false take no
// presses. While held the button shrinks a little (and the images on its own object darken);
// on release it pops back with a small overshoot. This visual scale is the button's own (it
// does not touch the object's scale, which tweens may be driving) and runs on unscaled time.
// Depends on: Component, Reflect, Operations.
#pragma once
#include <functional>

#include "platform/content/Operations.h"
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"

namespace tt {

class Button : public Component {
public:
    bool interactable = true;  // false: visible but takes no presses
    OperationRef onClick;      // the operation a press runs, bound in content

    static void Reflect(Fields<Button>& f);

    // The click action run after `onClick`; an empty function removes it.
    void SetOnClick(std::function<void()> action) { clickAction_ = std::move(action); }
    bool hasClickAction() const { return static_cast<bool>(clickAction_); }
    // Whether a press would be taken now.
    bool pressable() const { return interactable && isActiveAndEnabled(); }
    // Runs the press (bound operation, then click action) with its pop; false when not pressable.
    bool Press();

    // Pointer feedback, driven by the UI system.
    void SetHeld(bool held) { held_ = held; }
    bool held() const { return held_; }
    // Scale applied on top of the object's own while drawing and hit testing.
    float visualScale() const { return scale_; }

    void Update() override;

private:
    std::function<void()> clickAction_;  // set by code at run time
    bool held_ = false;                  // the pointer is down on this button
    float scale_ = 1.0f;                 // current visual scale
    float velocity_ = 0.0f;              // of the visual scale, per second
};

}  // namespace tt
