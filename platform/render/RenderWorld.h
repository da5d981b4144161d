// RenderWorld: the scene's list of what the renderer draws (renderers, cameras, lights, particle
// systems) and of the virtual cameras and brains, kept by the components as they are enabled and
// disabled, so a frame never walks the whole object tree. After every after-all-updates moment it
// moves the virtual cameras and lets each brain place its camera. It also holds the overlay
// painters: whoever draws over the 3D frame (UI canvases, toasts) adds one; the renderer calls
// them in order, after the cameras have moved, to fill the frame's DrawList2D. Whoever must see
// where the cameras stand in the frame being drawn (the underwater effect) listens for the moment
// the brains have placed them.
// Depends on: Scene, DrawList2D.
#pragma once
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/render/DrawList2D.h"

namespace tt {

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class VirtualCamera;
class CameraBrain;

class RenderWorld final : public SceneService {
public:
    using Painter = std::function<void(Scene&, DrawList2D&)>;

    std::vector<MeshRenderer*> renderers;       // enabled mesh renderers on active objects
    std::vector<Camera*> cameras;               // enabled cameras, in the order they were enabled
    std::vector<Light*> lights;                 // enabled lights
    std::vector<ParticleSystem*> particles;     // enabled particle systems
    std::vector<VirtualCamera*> virtualCameras; // enabled virtual cameras
    std::vector<CameraBrain*> brains;           // enabled brains

    template <class T> static void Add(std::vector<T*>& list, T* item) { list.push_back(item); }
    template <class T> static void Remove(std::vector<T*>& list, T* item) { std::erase(list, item); }

    // Adds a painter; lower `order` paints first (under the others). Returns an id for removal.
    int AddOverlayPainter(Painter painter, int order = 0);
    void RemoveOverlayPainter(int id);
    // Fills `out` (cleared first) from every painter.
    void PaintOverlay(Scene& scene, DrawList2D& out);
    bool hasOverlay() const { return !painters_.empty(); }

    // Calls `listener` every frame once the brains have placed their cameras, before the frame is
    // drawn. Returns an id for removal.
    int AddCamerasPlacedListener(std::function<void()> listener);
    void RemoveCamerasPlacedListener(int id);

    // Moves every virtual camera, then every brain's camera, then tells the listeners.
    void OnLateFrame(Scene& scene, float dt) override;

private:
    struct PainterEntry {
        int id;           // returned by AddOverlayPainter
        int order;        // painting order
        Painter painter;  // fills the list
    };
    std::vector<PainterEntry> painters_;  // sorted by order, then by addition
    int nextPainterId_ = 1;
    std::vector<std::pair<int, std::function<void()>>> placedListeners_;  // by id, in addition order
    int nextListenerId_ = 1;
};

}  // namespace tt
