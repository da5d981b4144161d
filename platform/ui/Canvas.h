// Canvas: the root of a screen-space UI tree drawn over the 3D frame. Its rectangle is the whole
// window in canvas units: the reference resolution (portrait 1080 x 1920) scaled to the window.
// Canvases draw by sorting order, then in hierarchy order; a canvas inside another canvas's tree
// is an ordinary element of it.
// Depends on: Component, Reflect, UiGeometry, Screen.
#pragma once
#include <array>

#include "platform/content/ReflectFwd.h"
#include "platform/core/Component.h"
#include "platform/ui/UiGeometry.h"

namespace tt {

enum class CanvasScaleMode {
    Expand,              // the whole reference rectangle fits: width decides on tall phones, height on wide windows
    MatchWidthOrHeight,  // log-blend of the width and height ratios by `match`
};
template <> struct EnumNames<CanvasScaleMode> {
    static constexpr std::array names{"Expand", "MatchWidthOrHeight"};
};

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1080.0f, 1920.0f};   // the design size in canvas units
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand; // how the window size turns into a scale
    float match = 0.5f;                                 // MatchWidthOrHeight: 0 = width, 1 = height
    int sortingOrder = 0;                               // higher draws on top of lower

    static void Reflect(Fields<Canvas>& f);

    // Pixels per canvas unit for the current window.
    float scaleFactor() const;
    // The placement of the canvas's own rectangle: the window, origin top-left.
    UiFrame RootFrame() const;
    // True when no enabled canvas sits above this one (it draws its own tree).
    bool isRoot() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tt
