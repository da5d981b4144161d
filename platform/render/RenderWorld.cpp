/*
 * Keeps two callback lists keyed by id: painters run when the caller asks for the overlay,
 * listeners at the end of each late frame.
 */
#include "platform/render/RenderWorld.h"

#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"

namespace tt {

int RenderWorld::AddOverlayPainter(Painter painter, int order) {
    int id = nextPainterId_++;
    // Finds the first entry with a greater order, so equal orders keep their order of addition:
    // adding 0 to orders 0, 0, 5 inserts at index 2.
    auto at = std::upper_bound(painters_.begin(), painters_.end(), order,
                               [](int o, const PainterEntry& e) { return o < e.order; });
    painters_.insert(at, {id, order, std::move(painter)});
    return id;
}

void RenderWorld::RemoveOverlayPainter(int id) {
    // An unknown id removes nothing.
    std::erase_if(painters_, [id](const PainterEntry& e) { return e.id == id; });
}

void RenderWorld::PaintOverlay(Scene& scene, DrawList2D& out) {
    out.Clear();
    for (auto& p : painters_) p.painter(scene, out);
}

int RenderWorld::AddCamerasPlacedListener(std::function<void()> listener) {
    const int id = nextListenerId_++;
    placedListeners_.emplace_back(id, std::move(listener));
    return id;
}

void RenderWorld::RemoveCamerasPlacedListener(int id) {
    std::erase_if(placedListeners_, [id](const auto& entry) { return entry.first == id; });
}

void RenderWorld::OnLateFrame(Scene&, float dt) {
    for (VirtualCamera* v : virtualCameras) v->UpdateState(dt);
    for (CameraBrain* b : brains) b->UpdateCamera(dt);
    // A copy: a listener may add or remove listeners.
    const auto listeners = placedListeners_;
    // A listener removed by an earlier one still runs this frame; one added here first runs next
    // frame.
    for (const auto& [id, listener] : listeners) listener();
}

}  // namespace tt
