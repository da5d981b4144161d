// What the renderer leaves out and gathers up, checked on small scenes headless: cameras hidden
// under a later one, lights whose reach lies outside the view, what the fog hides wholly,
// instanced runs by material and mesh, and the overlay's single pass with the app's painter over
// the scene's.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "platform/core/Layers.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"

namespace tt::test {
namespace {

constexpr int kCx = 270, kCy = 480;  // centre of the 540 x 960 frame

class RenderWorkTest : public HeadlessRenderTest {};

TEST_F(RenderWorkTest, ACameraThatClearsTheColourHidesTheCamerasBeforeIt) {
    Camera* back = AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    back->depth = 0;
    AddShape(scene, PrimitiveKind::Box, {0, 0, 5}, {1, 0, 0, 1});
    Camera* front = AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    front->depth = 1;
    front->cullingMask = LayerMask::Nothing();
    front->backgroundColor = {0, 0, 1, 1};
    struct Case {
        ClearFlags flags;
        int drawn, hidden;
        Rgb centre;
    };
    RenderSettings::current.skyTop = RenderSettings::current.skyHorizon = RenderSettings::current.skyBottom = {0, 0, 1, 1};
    const Case cases[] = {{ClearFlags::SolidColor, 1, 1, {0, 0, 255}},
                          {ClearFlags::Skybox, 1, 1, {0, 0, 255}},
                          {ClearFlags::Depth, 2, 0, {255, 0, 0}},
                          {ClearFlags::Nothing, 2, 0, {255, 0, 0}}};
    for (const Case& c : cases) {
        front->clearFlags = c.flags;
        Image frame = RenderFrame(scene);
        EXPECT_EQ(renderer().stats().cameras, c.drawn) << static_cast<int>(c.flags);
        EXPECT_EQ(renderer().stats().camerasHidden, c.hidden) << static_cast<int>(c.flags);
        Rgb got = PixelAt(frame, kCx, kCy);
        EXPECT_TRUE(got.r == c.centre.r && got.g == c.centre.g && got.b == c.centre.b)
            << static_cast<int>(c.flags) << ": " << got.r << ", " << got.g << ", " << got.b;
    }
}

TEST_F(RenderWorkTest, ALightOutsideTheViewStillLightsWhatItReaches) {
    // A lit grey wall ahead; a point light behind the camera (outside the view) whose range reaches
    // the wall brightens it, one whose range stops short of the view leaves it as it was.
    AddCamera(scene, {0, 0, 0}, {0, 0, 1}, 40);
    MeshRenderer* wall = AddShape(scene, PrimitiveKind::Box, {0, 0, 4}, {0.5f, 0.5f, 0.5f, 1}, true);
    wall->size = {8, 8, 0.2f};
    wall->material(0)->specular = 0.0f;
    const int dark = PixelAt(RenderFrame(scene), kCx, kCy).r;
    GameObject* bulb = scene.CreateObject("Bulb");
    bulb->SetPosition({0, 0, -3});
    Light* light = bulb->AddComponent<Light>();
    light->type = LightType::Point;
    light->intensity = 2.0f;
    struct Case {
        float range;
        bool brighter;
    };
    for (const Case& c : {Case{12.0f, true}, Case{2.5f, false}}) {
        light->range = c.range;
        const int lit = PixelAt(RenderFrame(scene), kCx, kCy).r;
        if (c.brighter)
            EXPECT_GT(lit, dark + 20) << "range " << c.range;
        else
            EXPECT_EQ(lit, dark) << "range " << c.range;
    }
}

TEST_F(RenderWorkTest, WhatTheFogHidesWhollyIsNotDrawnUnlessItWouldShow) {
    // Fog ends at 20. A 2-unit box ahead at some distance, seen by a camera clearing to some colour;
    // optionally an unfogged red wall far behind it. Each case: whether the box is drawn, and the
    // colour at the centre (the box's fog colour, or what is behind it).
    RenderSettings::current.fog = true;
    RenderSettings::current.fogColor = {0, 0.5f, 0.5f, 1};
    RenderSettings::current.fogStartDistance = 5;
    RenderSettings::current.fogEndDistance = 20;
    const Rgb fog{0, 128, 128};
    Camera* cam = AddCamera(scene, {0, 0, 0}, {0, 0, 1}, 30);
    cam->farClipPlane = 200;
    MeshRenderer* box = AddShape(scene, PrimitiveKind::Box, {0, 0, 30}, {1, 1, 1, 1}, false, "Box");
    box->size = glm::vec3(2.0f);
    MeshRenderer* wall = AddShape(scene, PrimitiveKind::Box, {0, 0, 100}, {1, 0, 0, 1}, false, "Wall");
    wall->size = {200, 200, 1};
    wall->material(0)->fog = false;
    struct Case {
        const char* what;
        float distance;
        bool clearToFog, additive, wallBehind;
        bool boxDrawn;
    };
    const Case cases[] = {
        {"beyond the fog, background of its colour", 30, true, false, false, false},
        {"straddling the fog's end", 20.5f, true, false, false, true},
        {"beyond the fog, another background", 30, false, false, false, true},
        {"additive beyond the fog, another background", 30, false, true, false, false},
        {"beyond the fog, an unfogged wall behind", 30, true, false, true, true},
    };
    for (const Case& c : cases) {
        box->gameObject()->SetPosition({0, 0, c.distance});
        box->material(0)->blend = c.additive ? BlendMode::Additive : BlendMode::Opaque;
        cam->backgroundColor = c.clearToFog ? RenderSettings::current.fogColor : Color{0.2f, 0.2f, 0.2f, 1};
        wall->gameObject()->SetActive(c.wallBehind);
        Image frame = RenderFrame(scene);
        EXPECT_EQ(renderer().stats().meshesDrawn, (c.boxDrawn ? 1 : 0) + (c.wallBehind ? 1 : 0)) << c.what;
        Rgb got = PixelAt(frame, kCx, kCy);
        Rgb want = c.additive ? Rgb{51, 51, 51} : fog;
        if (c.distance < 20.9f) continue;  // a straddling box is mostly fog, not all
        EXPECT_TRUE(std::abs(got.r - want.r) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.b - want.b) <= 1)
            << c.what << ": " << got.r << ", " << got.g << ", " << got.b;
    }
}

TEST_F(RenderWorkTest, ShapesSharingAMaterialAndMeshDrawInOneCall) {
    AddCamera(scene, {0, 0, -10}, {0, 0, 1});
    auto red = std::make_shared<Material>(), green = std::make_shared<Material>();
    red->color = {1, 0, 0, 1};
    green->color = {0, 1, 0, 1};
    // Materials and meshes interleaved in the scene's order: the frame still needs one call per
    // (material, mesh) pair and binds each material once.
    for (int i = 0; i < 12; ++i) {
        MeshRenderer* r = AddShape(scene, i % 3 == 0 ? PrimitiveKind::Sphere : PrimitiveKind::Box,
                                   {(i % 4) * 1.5f - 2.25f, (i / 4) * 1.5f - 1.5f, 0}, {1, 1, 1, 1});
        r->SetSharedMaterial(0, i % 2 ? red : green);
    }
    Image frame = RenderFrame(scene);
    const RenderStats& s = renderer().stats();
    EXPECT_EQ(s.meshesDrawn, 12);
    EXPECT_EQ(s.drawCalls, 4);  // red boxes, red spheres, green boxes, green spheres; no overlay
    EXPECT_LT(s.stateChanges, 16);
    EXPECT_GT(s.triangles, 0);
}

TEST_F(RenderWorkTest, TheOverlayIsOnePassWithTheAppsPainterOnTop) {
    AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    scene.Service<RenderWorld>().AddOverlayPainter([](Scene&, DrawList2D& list) {
        list.AddRect({kCx - 40, kCy - 40}, {80, 80}, {1, 0, 0, 1});  // an effect of the scene
    });
    auto ui = [](Scene&, DrawList2D& list) {
        list.Clear();  // the UI fills its own list from the start
        list.AddRect({kCx - 10, kCy - 10}, {20, 20}, {0, 1, 0, 1});
    };
    for (int frameNumber = 0; frameNumber < 2; ++frameNumber) {  // nothing piles up from frame to frame
        renderer().Render(scene, ui);
        Image frame;
        ASSERT_TRUE(device().CaptureFrame(frame));
        Rgb centre = PixelAt(frame, kCx, kCy), edge = PixelAt(frame, kCx - 30, kCy);
        EXPECT_TRUE(centre.g == 255 && centre.r == 0) << centre.r << ", " << centre.g;
        EXPECT_TRUE(edge.r == 255 && edge.g == 0) << edge.r << ", " << edge.g;
        EXPECT_EQ(renderer().stats().overlayQuads, 2);
        EXPECT_EQ(renderer().stats().drawCalls, 1);  // both quads untextured, unclipped: one run
    }
}

}  // namespace
}  // namespace tt::test
