// RectTransform: the rectangle of a UI element inside its parent's rectangle. Anchors and pivot
// run from the top-left (0, 0) to the bottom-right (1, 1) of a rectangle; positions and sizes are
// canvas units with y down. The element's own object supplies scale and rotation (about the
// pivot; a positive z angle turns it counter-clockwise on screen); its object position is not used.
// An object under a canvas without a RectTransform fills its parent's rectangle.
//
// Positions can be read and set in two coordinate systems, so tweens can drive either through a
// getter and a setter: the anchored position, and the screen position of the pivot in window
// pixels (the same points the camera projection gives).
// Depends on: Component, Reflect, UiGeometry.
#pragma once
#include "platform/content/ReflectFwd.h"
#include "platform/core/Component.h"
#include "platform/ui/UiGeometry.h"

namespace tt {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};        // where the rectangle's top-left edge hangs in the parent (0..1)
    glm::vec2 anchorMax{0.5f, 0.5f};        // where its bottom-right edge hangs; equal anchors = fixed size
    glm::vec2 pivot{0.5f, 0.5f};            // the point that is positioned, scaled and rotated about (0..1)
    glm::vec2 anchoredPosition{0.0f, 0.0f}; // the pivot's offset from the anchors' reference point
    glm::vec2 sizeDelta{100.0f, 100.0f};    // size beyond the anchors' span (the size for equal anchors)

    static void Reflect(Fields<RectTransform>& f);

    // The element's RectTransform, added with fill-the-parent values when it has none.
    static RectTransform& Of(GameObject& object);
    // Placement of any object of a UI tree: under its canvas, or in plain window pixels when no
    // canvas is above it.
    static UiFrame FrameOf(const GameObject& object);
    // Placement of `child` inside the placement of its parent.
    static UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);

    glm::vec2 screenPosition() const;
    void SetScreenPosition(glm::vec2 pixels);
    glm::vec2 GetAnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 p) { anchoredPosition = p; }

    // The rectangle's size for a parent rectangle of `parentSize`.
    glm::vec2 SizeIn(glm::vec2 parentSize) const { return (anchorMax - anchorMin) * parentSize + sizeDelta; }
    // The current size in canvas units.
    glm::vec2 size() const;
    // Sets sizeDelta so the rectangle gets `size` with the current anchors.
    void SetSize(glm::vec2 size);
    UiFrame frame() const { return FrameOf(*gameObject()); }
};

}  // namespace tt
