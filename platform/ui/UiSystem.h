// UiSystem: the per-frame work of the UI, called by the app:
//   ReadInput:  deliver SDL events to Input, Input::BeginFrame(), then UiSystem::Update(scene)
//   Render:     UiSystem::Draw(scene, drawList), then the renderer draws the list over the frame
// Update arranges layouts, replays this frame's pointer events on buttons and scroll views
// (topmost element first, through the rect hierarchy) and advances the toast on unscaled time.
// Draw fills the list back to front: world labels (far first), the root canvases by sorting
// order and hierarchy order (each tree in sibling order, active objects only), then the toast.
// Depends on: Scene, Input, every UI component, DrawList2D.
#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Scene.h"
#include "platform/render/DrawList2D.h"

namespace tt {

class Button;
class Canvas;
class ScrollView;

class UiSystem {
public:
    // What a window point hits.
    struct Hit {
        GameObject* object = nullptr;  // the topmost element that catches presses
        Button* button = nullptr;      // the pressable button on it or its ancestors
        ScrollView* scroll = nullptr;  // the scroll view on it or its ancestors
    };

    static void Update(Scene& scene);
    static void Draw(Scene& scene, DrawList2D& out);

    static Hit HitTest(Scene& scene, glm::vec2 point);
    // Places the children of every layout group under the root canvases.
    static void ArrangeLayouts(Scene& scene);
    // The root canvases that draw, in drawing order.
    static std::vector<Canvas*> RootCanvases(Scene& scene);
    // Pointer travel (pixels) after which a press on a scroll view becomes a drag.
    static float DragThreshold();
};

}  // namespace tt
