// UiTween: tweens of interface elements, each owned by the element's object (they die with it)
// and safe against the element going away first.
//   UiTween::Fill(*meter, 1.0f, 0.5f).OnComplete(...);          // an image's fill amount
//   UiTween::Fade(*image, 0.0f, 0.25f);                           // a graphic's alpha
//   UiTween::Colour(*image, Color::White(), 0.2f);                // a graphic's colour
//   UiTween::AnchorMove(rect, {0, -120}, 0.35f);                  // anchored position
//   UiTween::ScreenMove(rect, counter, 0.6f).From(start);         // position in window pixels
// Depends on: tween, ui (RectTransform, Graphic, UIImage).
#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/tween/TweenHandle.h"

namespace tt {

class Graphic;
class RectTransform;
class UIImage;

namespace UiTween {
TweenHandle Fill(UIImage& image, float to, float duration);
TweenHandle Fade(Graphic& graphic, float alpha, float duration);
TweenHandle Colour(Graphic& graphic, const Color& to, float duration);
TweenHandle AnchorMove(RectTransform& rect, glm::vec2 to, float duration);
TweenHandle ScreenMove(RectTransform& rect, glm::vec2 to, float duration);
}  // namespace UiTween

}  // namespace tt
