/*
 * Builds tweens that animate one property of a UI element from a getter and a setter. Both lambdas
 * hold a Handle by value rather than the reference passed in, so a target that goes away mid-tween
 * makes the getter return a fallback and the setter do nothing.
 */
#include "platform/ui/UiTween.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace tt::UiTween {

// The value is not clamped here; UIImage::Emit limits it to 0..1, so 1.2 draws as full. An image
// of type Simple ignores it.
TweenHandle Fill(UIImage& image, float to, float duration) {
    Handle<UIImage> target(&image);
    return Tween::Float(
        image.gameObject(), [target] { return target ? target->fillAmount : 0.0f; },
        [target](float v) {
            if (target) target->fillAmount = v;
        },
        to, duration);
}

TweenHandle Fade(Graphic& graphic, float alpha, float duration) {
    Handle<Graphic> target(&graphic);
    return Tween::Fade(
        graphic.gameObject(), [target] { return target ? target->color : Color::White(); },
        [target](const Color& c) {
            if (target) target->color = c;
        },
        alpha, duration);
}

// Writes the whole colour, alpha included, so it shares its field with Fade on the same graphic.
TweenHandle Colour(Graphic& graphic, const Color& to, float duration) {
    Handle<Graphic> target(&graphic);
    return Tween::Color(
        graphic.gameObject(), [target] { return target ? target->color : Color::White(); },
        [target](const Color& c) {
            if (target) target->color = c;
        },
        to, duration);
}

TweenHandle AnchorMove(RectTransform& rect, glm::vec2 to, float duration) {
    Handle<RectTransform> target(&rect);
    return Tween::Vec2(
        rect.gameObject(), [target] { return target ? target->anchoredPosition : glm::vec2(0.0f); },
        [target](const glm::vec2& p) {
            if (target) target->anchoredPosition = p;
        },
        to, duration);
}

// Goes through the screen position accessors instead of anchoredPosition, so `to` is in window
// pixels, such as the x and y from Ui::WorldToScreen.
TweenHandle ScreenMove(RectTransform& rect, glm::vec2 to, float duration) {
    Handle<RectTransform> target(&rect);
    return Tween::Vec2(
        rect.gameObject(), [target] { return target ? target->screenPosition() : glm::vec2(0.0f); },
        [target](const glm::vec2& p) {
            if (target) target->SetScreenPosition(p);
        },
        to, duration);
}

}  // namespace tt::UiTween
