/*
 * Turns the window size into a canvas scale and a root rectangle, and keeps the canvas in the
 * scene's UiRegistry between OnEnable and OnDisable. RootFrame divides by scaleFactor, which stays
 * above zero because a zero or negative size falls back to 1. Nothing is cached, so a resized
 * window shows in the next call.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/UiRegistry.h"

namespace tt {

void Canvas::Reflect(Fields<Canvas>& f) {
    f.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("scaleMode", &Canvas::scaleMode)
        .Field("match", &Canvas::match)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || Screen::width <= 0 || Screen::height <= 0)
        return 1.0f;
    float sx = static_cast<float>(Screen::width) / referenceResolution.x;
    float sy = static_cast<float>(Screen::height) / referenceResolution.y;
    if (scaleMode == CanvasScaleMode::Expand) return std::min(sx, sy);
    float t = std::clamp(match, 0.0f, 1.0f);
    // Averaging logs weighs doubling and halving alike: sx 2 and sy 0.5 at match 0.5 give 1, not
    // 1.25.
    return std::exp(std::log(sx) * (1.0f - t) + std::log(sy) * t);
}

UiFrame Canvas::RootFrame() const {
    float s = scaleFactor();
    UiFrame frame;
    frame.toScreen.linear = glm::mat2(s);
    frame.rectMin = {0.0f, 0.0f};
    frame.size = glm::vec2(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) / s;
    return frame;
}

bool Canvas::isRoot() const {
    // Starts at the parent, so that this canvas does not count itself.
    for (const GameObject* o = gameObject()->parent(); o; o = o->parent())
        if (const auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

void Canvas::OnEnable() { scene().Service<UiRegistry>().Add(this); }
void Canvas::OnDisable() { scene().Service<UiRegistry>().Remove(this); }

}  // namespace tt
