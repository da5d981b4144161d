/*
 * Scrolls a child sideways by rewriting the x of its anchored position. Measure works out where
 * the content's left edge is and how far it may go, and SetLeft clamps a wanted edge and writes it
 * back. Drag moves the content at once and also sums the movement, which Update turns into a
 * speed. After EndDrag, Update uses that speed for the glide.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace tt {

void ScrollView::Reflect(Fields<ScrollView>& f) {
    f.Field("content", &ScrollView::content)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate);
}

GameObject* ScrollView::contentObject() const {
    if (GameObject* c = content.Get()) return c;
    return gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
}

bool ScrollView::Measure(Extent& e) const {
    GameObject* c = contentObject();
    if (!c) return false;
    UiFrame viewport = RectTransform::FrameOf(*gameObject());
    RectTransform& rt = RectTransform::Of(*c);
    // The content's left edge in the viewport's frame, without its own scale.
    float spanLo = viewport.rectMin.x + rt.anchorMin.x * viewport.size.x;
    float spanHi = viewport.rectMin.x + rt.anchorMax.x * viewport.size.x;
    // Stretched anchors contribute their span and sizeDelta adds to it; with equal anchors the
    // width is sizeDelta alone.
    float width = spanHi - spanLo + rt.sizeDelta.x;
    // With viewport left 0, both anchors 0, pivot 0.5 and width 1000, base is -500, so an anchored
    // x of 500 puts the left edge at 0.
    e.base = spanLo + (spanHi - spanLo) * rt.pivot.x - rt.pivot.x * width;
    e.left = e.base + rt.anchoredPosition.x;
    e.maxLeft = viewport.rectMin.x;
    // Content 1000 wide in a viewport of 400 can go 600 to the left. Content that fits gets an
    // empty range and stays at the start.
    e.minLeft = e.maxLeft - std::max(0.0f, width - viewport.size.x);
    return true;
}

void ScrollView::SetLeft(const Extent& e, float left) {
    // Needs a successful Measure first, as the content is not tested for null here.
    RectTransform::Of(*contentObject()).anchoredPosition.x = std::clamp(left, e.minLeft, e.maxLeft) - e.base;
}

float ScrollView::normalizedPosition() const {
    Extent e;
    if (!Measure(e) || e.maxLeft - e.minLeft <= 0.0f) return 0.0f;
    return std::clamp((e.maxLeft - e.left) / (e.maxLeft - e.minLeft), 0.0f, 1.0f);
}

void ScrollView::SetNormalizedPosition(float position) {
    Extent e;
    if (!Measure(e)) return;
    velocity_ = 0.0f;
    SetLeft(e, e.maxLeft - std::clamp(position, 0.0f, 1.0f) * (e.maxLeft - e.minLeft));
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = 0.0f;
    dragThisFrame_ = 0.0f;
}

void ScrollView::Drag(float screenDx) {
    Extent e;
    if (!Measure(e)) return;
    UiFrame viewport = RectTransform::FrameOf(*gameObject());
    if (!viewport.toScreen.Invertible()) return;
    // Only the linear part is inverted, because a movement has no origin: at a scale of 2, 30
    // pixels are 15 units.
    float dx = (glm::inverse(viewport.toScreen.linear) * glm::vec2(screenDx, 0.0f)).x;
    dragThisFrame_ += dx;
    SetLeft(e, e.left + dx);
}

void ScrollView::EndDrag() { dragging_ = false; }

void ScrollView::Update() {
    float dt = Time::unscaledDeltaTime;
    // Guards the division by dt below; movement already summed waits for the next update.
    if (dt <= 0.0f) return;
    if (dragging_) {
        // A smoothed drag speed, so the glide after release follows the finger's last motion.
        velocity_ = velocity_ * 0.2f + (dragThisFrame_ / dt) * 0.8f;
        dragThisFrame_ = 0.0f;
        return;
    }
    if (!inertia || velocity_ == 0.0f) return;
    Extent e;
    if (!Measure(e)) return;
    float left = e.left + velocity_ * dt;
    // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of 300 is
    // 40.5 after one second, however many updates that took.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // The unclamped edge is tested, so reaching a bound ends the glide. The limit of 1 unit per
    // second cuts off the endless tail of the decay.
    if (left <= e.minLeft || left >= e.maxLeft || std::fabs(velocity_) < 1.0f) velocity_ = 0.0f;
    SetLeft(e, left);
}

}  // namespace tt
