// Renderer: the forward GL ES 3.0 renderer. Once per frame the app calls Render(scene): every
// enabled camera in order of depth (clear or sky gradient, opaque meshes batched by material and
// mesh and drawn instanced, then blended meshes and particles back to front, all lit per pixel
// with fog), then the overlay that the scene's painters fill (UI). Needs the device's context to
// be current; components never see GL.
//   RenderDevice device = ...; Renderer renderer(device);
//   void Host::Render(Scene& s) { renderer.Render(s); device.Present(); }
// Depends on: RenderDevice, RenderWorld, the render components, GpuResources, Shaders.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/RenderDevice.h"

namespace tt {

class Camera;

struct RenderStats {
    int cameras = 0;         // cameras drawn
    int drawCalls = 0;       // GL draw calls issued
    int meshesDrawn = 0;     // renderer submeshes that passed culling
    int meshesCulled = 0;    // renderers outside the view or the culling mask
    int particles = 0;       // particles drawn
    int overlayQuads = 0;    // overlay quads drawn
    int64_t triangles = 0;   // triangles submitted
};

class Renderer {
public:
    // Compiles the shaders; throws std::runtime_error when GL refuses them.
    explicit Renderer(RenderDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The whole frame: cameras by depth, then the overlay painters of the scene.
    void Render(Scene& scene);
    // One camera's view of the scene, over what is already drawn.
    void RenderCamera(Scene& scene, Camera& camera);
    // Screen-space quads in pixel coordinates, in list order, over everything drawn so far.
    void DrawOverlay(const DrawList2D& list);

    // Figures of the last Render (or of the calls since it).
    const RenderStats& stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tt
