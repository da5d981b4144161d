/*
 * Resolves a UI object's placement by climbing to its root canvas, or to the window when there is
 * none, and composing one ChildFrame per level on the way back. Nothing is cached, so each query
 * sees current values and costs a walk up the parents. The setters run the same formulas backwards
 * and must change together with ChildFrame.
 */
#include "platform/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace tt {
namespace {

// The values an object without a RectTransform behaves as: fill the parent.
struct RectValues {
    glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
};

RectValues ValuesOf(const GameObject& o) {
    RectValues v;
    if (const auto* rt = o.GetComponent<RectTransform>())
        v = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
    return v;
}

// The object's scale and rotation seen on a y-down screen: the xy block of rotation x scale,
// conjugated by the y flip so a positive z angle still turns counter-clockwise as seen.
glm::mat2 LocalLinear(const GameObject& o) {
    glm::mat3 m = glm::mat3_cast(o.localRotation());
    m[0] *= o.localScale().x;
    m[1] *= o.localScale().y;
    // glm indexes columns first. At 90 degrees about z, m[0] is (0, 1), so the local x axis
    // becomes (0, -1), which points up on screen.
    glm::mat2 l(m[0][0], -m[0][1], -m[1][0], m[1][1]);
    if (const auto* button = o.GetComponent<Button>()) l *= button->visualScale();
    return l;
}

// The anchors' rectangle in the parent's local frame, and the reference point the anchored
// position is measured from.
void AnchorBox(const UiFrame& parent, const RectValues& v, glm::vec2& lo, glm::vec2& hi) {
    lo = parent.rectMin + v.anchorMin * parent.size;
    hi = parent.rectMin + v.anchorMax * parent.size;
}

UiFrame WindowFrame() {
    return {Affine2{}, {0.0f, 0.0f}, {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}};
}

// A canvas that is disabled or not a root yields null, so its object is placed like an ordinary
// element.
const Canvas* RootCanvasOn(const GameObject& o) {
    const auto* c = o.GetComponent<Canvas>();
    return (c && c->enabled() && c->isRoot()) ? c : nullptr;
}

UiFrame ParentFrameOf(const GameObject& o) {
    const GameObject* parent = o.parent();
    return parent ? RectTransform::FrameOf(*parent) : WindowFrame();
}

}  // namespace

void RectTransform::Reflect(Fields<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    auto* rt = object.AddComponent<RectTransform>();
    // The class defaults describe a centred 100 by 100 box, so they are replaced here; adding the
    // component then leaves the object where it was.
    RectValues fill;
    rt->anchorMin = fill.anchorMin;
    rt->anchorMax = fill.anchorMax;
    rt->pivot = fill.pivot;
    rt->anchoredPosition = fill.anchoredPosition;
    rt->sizeDelta = fill.sizeDelta;
    return *rt;
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const GameObject& child) {
    RectValues v = ValuesOf(child);
    glm::vec2 lo, hi;
    AnchorBox(parent, v, lo, hi);
    // Anchors 0 to 1 in a parent 400 wide with a sizeDelta of -20 give a width of 380.
    glm::vec2 size = hi - lo + v.sizeDelta;
    glm::vec2 pivotPoint = lo + (hi - lo) * v.pivot + v.anchoredPosition;
    UiFrame frame;
    frame.toScreen = parent.toScreen * Affine2{LocalLinear(child), pivotPoint};
    // The child's local origin is its pivot, so scale and rotation turn about it, and the
    // rectangle starts at minus pivot times size: -190 for a width of 380 and a centred pivot.
    frame.rectMin = -v.pivot * size;
    frame.size = size;
    return frame;
}

UiFrame RectTransform::FrameOf(const GameObject& object) {
    if (const Canvas* canvas = RootCanvasOn(object)) return canvas->RootFrame();
    return ChildFrame(ParentFrameOf(object), object);
}

// The offset of toScreen is where the local origin lands, which is the pivot.
glm::vec2 RectTransform::screenPosition() const { return FrameOf(*gameObject()).toScreen.offset; }

void RectTransform::SetScreenPosition(glm::vec2 pixels) {
    if (RootCanvasOn(*gameObject())) return;  // a root canvas always covers the window
    UiFrame parent = ParentFrameOf(*gameObject());
    // A parent flattened by a zero scale has no inverse, so the position is left unchanged.
    if (!parent.toScreen.Invertible()) return;
    glm::vec2 local = parent.toScreen.Inverse().Apply(pixels);
    glm::vec2 lo, hi;
    AnchorBox(parent, ValuesOf(*gameObject()), lo, hi);
    // Undoes the pivotPoint sum in ChildFrame.
    anchoredPosition = local - (lo + (hi - lo) * pivot);
}

glm::vec2 RectTransform::size() const { return FrameOf(*gameObject()).size; }

// Anchors 0.25 to 0.75 in a parent of 400 span 200, so a wanted 300 stores 100. On a root canvas
// the value is stored, but size() still reports the canvas's RootFrame.
void RectTransform::SetSize(glm::vec2 wanted) {
    glm::vec2 parentSize = ParentFrameOf(*gameObject()).size;
    sizeDelta = wanted - (anchorMax - anchorMin) * parentSize;
}

}  // namespace tt
