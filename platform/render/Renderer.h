// Renderer: the forward GL ES 3.0 renderer. Once per frame the app calls Render(scene, ui): every
// enabled camera in order of depth that no later camera covers (clear, opaque meshes sorted by
// shader variant, material and mesh and drawn instanced, the sky gradient where they leave gaps,
// then blended meshes and particles back to front, all lit per pixel with fog), then the overlay
// in one pass: the scene's painters (effects), then the app's painter (UI) over them. Needs the
// device's context to be current; components never see GL.
//   RenderDevice device = ...; Renderer renderer(device);
//   void Host::Render(Scene& s) { renderer.Render(s, UiSystem::Draw); device.Present(); }
// Depends on: RenderDevice, RenderWorld, the render components, GpuResources, Shaders.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Scene.h"
#include <string>

#include "platform/render/DrawList2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderWorld.h"

namespace tt {

class Camera;

struct RenderStats {
    int cameras = 0;         // cameras drawn
    int camerasHidden = 0;   // cameras skipped under a later one that clears the colour
    int drawCalls = 0;       // GL draw calls issued
    int meshesDrawn = 0;     // renderer submeshes that passed culling
    int meshesCulled = 0;    // renderers outside the view or the culling mask
    int particles = 0;       // particles drawn
    int overlayQuads = 0;    // overlay quads drawn
    int64_t triangles = 0;   // triangles submitted
    int stateChanges = 0;    // programs, materials, meshes, textures, samplers, blend, cull and depth writes set
};

class Renderer {
public:
    // Compiles the shaders; throws std::runtime_error when GL refuses them.
    explicit Renderer(RenderDevice& device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    using Painter = RenderWorld::Painter;
    // The whole frame: cameras by depth, then the overlay: the scene's painters, then `top` (the
    // UI) over them, all drawn from one list.
    void Render(Scene& scene, const Painter& top = nullptr);

    // Figures of the last Render.
    const RenderStats& stats() const;
    // One line of them, as the debug log shows it.
    static std::string FormatStats(const RenderStats& stats);
    // With `on`, every Render writes that line to the debug log (the app's --verbose).
    static void LogStats(bool on);

private:
    // One camera's view of the scene, over what is already drawn.
    void RenderCamera(Scene& scene, Camera& camera);

    static bool logStats_;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tt
