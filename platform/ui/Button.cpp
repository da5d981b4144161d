#include "platform/ui/Button.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace tt {
namespace {
constexpr float kHeldScale = 0.93f;      // how far a held button sinks
constexpr float kPressKick = 0.9f;       // where a press starts its pop from, at the latest
constexpr float kStiffness = 700.0f;     // spring towards the rest scale, per second squared
constexpr float kDamping = 18.0f;        // light damping: one small overshoot
constexpr float kStep = 1.0f / 240.0f;   // integration step, for a stable spring at any frame rate
}  // namespace

void Button::Reflect(Fields<Button>& f) {
    f.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
}

bool Button::Press() {
    if (!pressable()) return false;
    held_ = false;
    scale_ = std::min(scale_, kPressKick);
    velocity_ = 0.0f;
    // The action may destroy this button (a screen change): copy it before running anything.
    auto action = clickAction_;
    onClick.Invoke(gameObject());
    if (action) action();
    return true;
}

void Button::Update() {
    float target = held_ ? kHeldScale : 1.0f;
    float remaining = std::min(Time::unscaledDeltaTime, 0.1f);
    while (remaining > 0.0f) {
        float dt = std::min(kStep, remaining);
        velocity_ += (kStiffness * (target - scale_) - kDamping * velocity_) * dt;
        scale_ += velocity_ * dt;
        remaining -= dt;
    }
    if (std::abs(scale_ - target) < 1e-4f && std::abs(velocity_) < 1e-3f) {
        scale_ = target;
        velocity_ = 0.0f;
    }
}

}  // namespace tt
