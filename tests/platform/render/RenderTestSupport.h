// Helpers of the render tests: one headless device for the whole test program (SDL's offscreen
// driver), a fixture that skips with a clear message where no GL context can be had, and small
// scene builders.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"

namespace tt::test {

// The process's headless device and renderer, made on first use; null (with the reason) when
// the offscreen driver or GL ES 3.0 is unavailable.
struct Headless {
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Renderer> renderer;
    std::string error;
};
Headless& SharedHeadless();

class HeadlessRenderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    RenderDevice& device() { return *SharedHeadless().device; }
    Renderer& renderer() { return *SharedHeadless().renderer; }
    // Renders the scene and reads the frame back.
    Image RenderFrame(Scene& scene);

    Scene scene{"render-test", 0};
};

// A pixel's channels.
struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const Image& image, int x, int y);

// An object with a camera tagged "MainCamera", placed and turned toward `target`.
Camera* AddCamera(Scene& scene, glm::vec3 position, glm::vec3 target, float fov = 60.0f);
// A primitive with a fresh unlit or lit material of `color`.
MeshRenderer* AddShape(Scene& scene, PrimitiveKind kind, glm::vec3 position, Color color, bool lit = false,
                       const std::string& name = "Shape");

}  // namespace tt::test
