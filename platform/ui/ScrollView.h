// ScrollView: a horizontal scroll view. Its own rectangle is the viewport, which clips what
// it shows; its content (a child, by default the first) slides sideways under a drag, keeps
// gliding after release and slows down, and never leaves its bounds: the content's left edge
// stays between the viewport's left edge and the point where its right edge meets the
// viewport's right edge. The normalised position runs from 0 (start) to 1 (end).
// Depends on: Component, Reflect, RectTransform.
#pragma once
#include "platform/content/ReflectFwd.h"
#include "platform/core/Component.h"

namespace tt {

class ScrollView : public Component {
public:
    Handle<GameObject> content;       // what scrolls; empty: the first child
    bool inertia = true;              // keep moving after a drag ends
    float decelerationRate = 0.135f;  // part of the speed kept after one second of gliding

    static void Reflect(Fields<ScrollView>& f);

    GameObject* contentObject() const;
    float normalizedPosition() const;
    // Moves the content to a position (clamped to 0..1) and stops any glide.
    void SetNormalizedPosition(float position);

    // Pointer drags, driven by the UI system: horizontal movement in window pixels.
    void BeginDrag();
    void Drag(float screenDx);
    void EndDrag();
    bool dragging() const { return dragging_; }
    float velocity() const { return velocity_; }

    void Update() override;

private:
    // Content's left edge in the viewport's frame, and its allowed range.
    struct Extent {
        float left = 0.0f, minLeft = 0.0f, maxLeft = 0.0f;  // now, furthest scrolled, at the start
        float base = 0.0f;  // left edge for an anchored x of 0
    };
    bool Measure(Extent& e) const;
    void SetLeft(const Extent& e, float left);

    bool dragging_ = false;       // a drag is moving the content
    float velocity_ = 0.0f;       // viewport units per second
    float dragThisFrame_ = 0.0f;  // viewport units dragged since the last update
};

}  // namespace tt
