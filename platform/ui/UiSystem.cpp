#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UiRegistry.h"
#include "platform/ui/WorldLabel.h"

namespace tt {
namespace {

constexpr Color kHeldTint{0.85f, 0.85f, 0.85f, 1.0f};  // a held button darkens a little

// The press or drag in progress.
struct Gesture {
    bool active = false;           // the pointer went down in this scene and is still down
    Handle<Button> pressed;        // the button the press began on, while it may still click
    Handle<ScrollView> scroll;     // the scroll view under the press
    bool dragging = false;         // the press turned into a scroll
    glm::vec2 start{0.0f};         // where the press began
    glm::vec2 last{0.0f};          // the latest pointer position
};

// Each scene keeps its own gesture, so a press never carries over a scene load.
struct PointerGestureService : SceneService {
    Gesture gesture;  // the one in progress
};

template <class T> bool HasEnabled(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* t = GameObject::CastComponent<T>(c.get()); t && t->enabled() && !t->destroyRequested()) return true;
    return false;
}

// Visits an element and its active children in drawing order, arranging layouts on the way.
// `fn(object, frame, clip)`.
template <class Fn> void Walk(GameObject& object, const UiFrame& frame, glm::vec4 clip, Fn& fn) {
    fn(object, frame, clip);
    // A scroll view clips its content; a viewport with no area left shows nothing.
    if (HasEnabled<ScrollView>(object)) {
        glm::vec4 viewport = frame.ScreenBounds();
        if (viewport.z <= 0 || viewport.w <= 0 || !IntersectClip(clip, viewport, clip)) return;
    }
    for (size_t i = 0; i < object.childCount(); ++i) {
        GameObject* child = object.GetChild(i);
        if (!child->activeSelf() || child->destroyPending()) continue;
        if (auto* layout = child->GetComponent<LayoutGroup>(); layout && layout->enabled()) layout->Arrange(frame.size);
        Walk(*child, RectTransform::ChildFrame(frame, *child), clip, fn);
    }
}

template <class Fn> void WalkCanvases(Scene& scene, Fn& fn) {
    for (Canvas* canvas : UiSystem::RootCanvases(scene)) Walk(*canvas->gameObject(), canvas->RootFrame(), glm::vec4(0.0f), fn);
}

// Sibling indexes from the top level: compares in hierarchy order.
std::vector<size_t> HierarchyKey(const GameObject& o) {
    std::vector<size_t> key;
    for (const GameObject* p = &o; p; p = p->parent()) key.push_back(p->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

void Release(Gesture& g) {
    if (Button* b = g.pressed.Get()) b->SetHeld(false);
    g = Gesture{};
}

void OnPointer(Scene& scene, Gesture& g, const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Down: {
            Release(g);
            UiSystem::Hit hit = UiSystem::HitTest(scene, e.position);
            g.active = true;
            g.pressed = hit.button;
            g.scroll = hit.scroll;
            g.start = g.last = e.position;
            if (hit.button) hit.button->SetHeld(true);
            break;
        }
        case PointerPhase::Move:
        case PointerPhase::Up: {
            if (!g.active) break;
            ScrollView* scroll = g.scroll.Get();
            if (!g.dragging && scroll && std::fabs(e.position.x - g.start.x) > UiSystem::DragThreshold()) {
                // The press becomes a scroll: the button lets go.
                g.dragging = true;
                if (Button* b = g.pressed.Get()) b->SetHeld(false);
                g.pressed.Reset();
                scroll->BeginDrag();
                g.last = g.start;
            }
            if (g.dragging && scroll) scroll->Drag(e.position.x - g.last.x);
            g.last = e.position;
            if (e.phase == PointerPhase::Move) break;
            if (g.dragging && scroll) scroll->EndDrag();
            Button* pressed = g.pressed.Get();
            g.pressed.Reset();
            if (pressed) {
                pressed->SetHeld(false);
                if (UiSystem::HitTest(scene, e.position).button == pressed) pressed->Press();
            }
            Release(g);
            break;
        }
    }
}

}  // namespace

float UiSystem::DragThreshold() { return std::max(8.0f, 0.02f * static_cast<float>(Screen::width)); }

std::vector<Canvas*> UiSystem::RootCanvases(Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : scene.Service<UiRegistry>().canvases)
        if (c->isActiveAndEnabled() && !c->gameObject()->destroyPending() && c->isRoot()) out.push_back(c);
    std::vector<std::pair<std::vector<size_t>, Canvas*>> keyed;
    for (Canvas* c : out) keyed.emplace_back(HierarchyKey(*c->gameObject()), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
    return out;
}

void UiSystem::ArrangeLayouts(Scene& scene) {
    auto nothing = [](GameObject&, const UiFrame&, const glm::vec4&) {};
    WalkCanvases(scene, nothing);
}

UiSystem::Hit UiSystem::HitTest(Scene& scene, glm::vec2 point) {
    GameObject* top = nullptr;
    auto visit = [&](GameObject& o, const UiFrame& frame, const glm::vec4& clip) {
        bool catches = HasEnabled<Button>(o);
        if (!catches)
            for (auto& c : o.components())
                if (auto* g = GameObject::CastComponent<Graphic>(c.get()); g && g->enabled() && g->raycastTarget) catches = true;
        if (catches && ClipContains(clip, point) && frame.Contains(point)) top = &o;  // later = drawn above
    };
    WalkCanvases(scene, visit);
    Hit hit;
    hit.object = top;
    bool buttonSeen = false;
    for (GameObject* o = top; o; o = o->parent()) {
        if (!buttonSeen)
            if (Button* b = o->GetComponent<Button>(); b && b->enabled()) {
                buttonSeen = true;  // the nearest button decides, pressable or not
                if (b->pressable()) hit.button = b;
            }
        if (!hit.scroll)
            if (ScrollView* s = o->GetComponent<ScrollView>(); s && s->isActiveAndEnabled()) hit.scroll = s;
    }
    return hit;
}

void UiSystem::Update(Scene& scene) {
    Toast::Advance(Time::unscaledDeltaTime);
    ArrangeLayouts(scene);
    auto& gesture = scene.Service<PointerGestureService>().gesture;
    for (const PointerEvent& e : Input::FrameEvents()) OnPointer(scene, gesture, e);
}

void UiSystem::Draw(Scene& scene, DrawList2D& out) {
    out.Clear();
    // World labels first, far to near, under every canvas.
    struct Placed {
        float depth;
        const WorldLabel* label;
    };
    std::vector<Placed> labels;
    for (const WorldLabel* w : scene.Service<UiRegistry>().worldLabels) {
        glm::vec2 point;
        float ppu, depth;
        if (w->Placement(point, ppu, depth)) labels.push_back({depth, w});
    }
    std::stable_sort(labels.begin(), labels.end(), [](const Placed& a, const Placed& b) { return a.depth > b.depth; });
    for (const Placed& p : labels) p.label->Emit(out);

    auto draw = [&](GameObject& o, const UiFrame& frame, const glm::vec4& clip) {
        Color tint = Color::White();
        if (const Button* b = o.GetComponent<Button>(); b && b->held()) tint = kHeldTint;
        for (auto& c : o.components())
            if (const Graphic* g = GameObject::CastComponent<Graphic>(c.get()); g && g->enabled() && !g->destroyRequested())
                g->Emit(frame, clip, tint, out);
    };
    WalkCanvases(scene, draw);
    Toast::Emit(out);
}

}  // namespace tt
