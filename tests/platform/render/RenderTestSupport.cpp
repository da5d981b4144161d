/*
 * Creates one headless device and renderer on first use and lends them to every fixture, which
 * resets the global render settings around a test and fixes the screen at 540 x 960. A test fills
 * its scene with the camera and shape builders, renders and captures a frame, then reads single
 * pixels from it.
 */
#include "RenderTestSupport.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Screen.h"
#include "platform/render/RenderSettings.h"

namespace tt::test {

Headless& SharedHeadless() {
    static Headless h = [] {
        Headless out;
        WindowOptions options;
        options.headless = true;
        out.device = RenderDevice::Create(options, &out.error);
        if (out.device) {
            // A renderer that fails to construct takes the device down with it, so callers find
            // either both pointers set or both null and can test just one.
            try {
                out.renderer = std::make_unique<Renderer>(*out.device);
            } catch (const std::exception& e) {
                out.error = e.what();
                out.device.reset();
            }
        }
        return out;
    }();
    return h;
}

void HeadlessRenderTest::SetUp() {
    // Skipping here keeps the test body from running, so device() and renderer() are not
    // dereferenced while null.
    if (!SharedHeadless().renderer)
        GTEST_SKIP() << "no headless GL ES 3.0 context (SDL offscreen driver): " << SharedHeadless().error;
    RenderSettings::Reset();
    Screen::width = 540;
    Screen::height = 960;
}

void HeadlessRenderTest::TearDown() { RenderSettings::Reset(); }

Image HeadlessRenderTest::RenderFrame(Scene& s) {
    renderer().Render(s);
    Image frame;
    EXPECT_TRUE(device().CaptureFrame(frame));
    return frame;
}

Rgb PixelAt(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        ADD_FAILURE() << "pixel " << x << ", " << y << " is outside the " << image.width << " x " << image.height << " frame";
        // No channel byte can be -1, so a comparison after a bad coordinate fails as well.
        return {-1, -1, -1};
    }
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

Camera* AddCamera(Scene& scene, glm::vec3 position, glm::vec3 target, float fov) {
    GameObject* o = scene.CreateObject("Camera");
    o->tag = "MainCamera";
    o->SetPosition(position);
    // The target must differ from the position, since a zero vector cannot be normalised, and must
    // not lie straight above or below it, where the up vector gives no sideways direction.
    o->SetRotation(glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0)));
    Camera* camera = o->AddComponent<Camera>();
    camera->fieldOfView = fov;
    camera->clearFlags = ClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    return camera;
}

MeshRenderer* AddShape(Scene& scene, PrimitiveKind kind, glm::vec3 position, Color color, bool lit,
                       const std::string& name) {
    GameObject* o = scene.CreateObject(name);
    o->SetPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->primitive = kind;
    auto m = std::make_shared<Material>();
    m->color = color;
    m->lit = lit;
    r->SetSharedMaterial(0, m);
    return r;
}

}  // namespace tt::test
