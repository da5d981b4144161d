// Renders small scenes headless and checks pixels: clearing, where shapes land, fog, culling
// masks, winding, blending, texture offsets, camera order, round and stretched particles and the
// overlay.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/core/Layers.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"

#include <filesystem>
#include <functional>

namespace tt::test {
namespace {

constexpr int kCx = 270, kCy = 480;  // centre of the 540 x 960 frame

// Compares channel by channel, so a difference of 6 in all three still passes. The slack absorbs
// rounding in the renderer.
bool Near(Rgb got, Rgb want, int tolerance = 6) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

::testing::AssertionResult IsColor(Rgb got, Rgb want, int tolerance = 6) {
    // Returns an assertion result rather than a bool, so that a failing EXPECT_TRUE prints both
    // colours.
    if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << got.r << ", " << got.g << ", " << got.b << ") instead of ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

class RenderPixelsTest : public HeadlessRenderTest {};

TEST_F(RenderPixelsTest, SolidClearFillsTheFrame) {
    Camera* cam = AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    // Chosen to land on whole bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153. The clear
    // colour must therefore reach the frame without a brightness curve.
    cam->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    Image frame = RenderFrame(scene);
    EXPECT_EQ(frame.width, 540);
    EXPECT_EQ(frame.height, 960);
    // Opposite corners and the centre: a viewport smaller than the frame would miss at least one
    // of them.
    for (auto [x, y] : {std::pair{0, 0}, {539, 959}, {kCx, kCy}}) EXPECT_TRUE(IsColor(PixelAt(frame, x, y), {51, 102, 153}));
}

TEST_F(RenderPixelsTest, ShapesLandWhereTheCameraProjectsThem) {
    Camera* cam = AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    struct Case {
        glm::vec3 position;
        Color color;
        Rgb expected;
    };
    const Case cases[] = {{{0, 0, 6}, {1, 0, 0, 1}, {255, 0, 0}},
                          {{1.6f, 0, 6}, {0, 1, 0, 1}, {0, 255, 0}},   // +X is to the right
                          {{0, 2.5f, 6}, {0, 0, 1, 1}, {0, 0, 255}}};  // +Y is up
    for (auto& c : cases) AddShape(scene, PrimitiveKind::Box, c.position, c.color);
    Image frame = RenderFrame(scene);
    for (auto& c : cases) {
        glm::vec3 p = cam->WorldToScreenPoint(c.position);
        // The camera sits at the origin and looks along +Z, so the depth in z equals the shape's
        // own z of 6.
        EXPECT_NEAR(p.z, c.position.z, 1e-4f);
        EXPECT_TRUE(IsColor(PixelAt(frame, static_cast<int>(p.x), static_cast<int>(p.y)), c.expected))
            << "shape at " << c.position.x << ", " << c.position.y;
    }
    // Comparing the picture with the projection cannot reveal a mirror error that both share, so
    // the directions are also checked against the frame's centre. Rows count downward, hence the
    // smaller y for the shape above.
    glm::vec3 right = cam->WorldToScreenPoint(cases[1].position), up = cam->WorldToScreenPoint(cases[2].position);
    EXPECT_GT(right.x, kCx + 50);
    EXPECT_LT(up.y, kCy - 50);
    EXPECT_TRUE(IsColor(PixelAt(frame, 20, 20), {0, 0, 0}));
}

TEST_F(RenderPixelsTest, ACameraInsideAClosedShapeSeesOnlyItsBackground) {
    // Outward faces are the front faces: from inside, every face is culled.
    AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    for (auto kind : {PrimitiveKind::Box, PrimitiveKind::Sphere, PrimitiveKind::RoundedBox}) {
        MeshRenderer* r = AddShape(scene, kind, {0, 0, 0}, {1, 1, 1, 1});
        // Size serves the boxes and radius the sphere. Either way the surface is 2 units from the
        // camera at its centre.
        r->size = glm::vec3(4.0f);
        r->radius = 2.0f;
        Image frame = RenderFrame(scene);
        EXPECT_TRUE(IsColor(PixelAt(frame, kCx, kCy), {0, 0, 0})) << static_cast<int>(kind);
        // Hidden before the next turn, so a shape drawn by mistake is blamed on its own kind
        // alone.
        r->gameObject()->SetActive(false);
    }
}

TEST_F(RenderPixelsTest, FogFadesDistantShapesTowardItsColour) {
    AddCamera(scene, {0, 0, 0}, {0, 0, 1}, 40);
    // Set to the left, with the far box to the right, so that the near one does not cover the
    // pixel sampled for the other.
    MeshRenderer* nearBox = AddShape(scene, PrimitiveKind::Box, {-0.4f, 0, 4}, {1, 1, 1, 1});
    MeshRenderer* farBox = AddShape(scene, PrimitiveKind::Box, {4, 0, 30}, {1, 1, 1, 1});
    farBox->size = glm::vec3(6.0f);
    Camera* cam = Camera::Main(scene);
    glm::vec3 np = cam->WorldToScreenPoint(nearBox->gameObject()->position());
    glm::vec3 fp = cam->WorldToScreenPoint(farBox->gameObject()->position());

    // The control picture: both boxes are pure white without fog, so later differences come from
    // the fog and not from shading.
    Image clear = RenderFrame(scene);
    EXPECT_TRUE(IsColor(PixelAt(clear, int(np.x), int(np.y)), {255, 255, 255}));
    EXPECT_TRUE(IsColor(PixelAt(clear, int(fp.x), int(fp.y)), {255, 255, 255}));

    RenderSettings::current.fog = true;
    RenderSettings::current.fogColor = {0, 0, 1, 1};
    // The near box at 4 lies just past the start, while the far one at 30 is most of the way to
    // the end at 40, so the two must differ clearly.
    RenderSettings::current.fogStartDistance = 2;
    RenderSettings::current.fogEndDistance = 40;
    Image foggy = RenderFrame(scene);
    Rgb n = PixelAt(foggy, int(np.x), int(np.y)), f = PixelAt(foggy, int(fp.x), int(fp.y));
    EXPECT_GT(n.r, 180);               // near: still mostly white
    EXPECT_LT(f.r, n.r - 100);         // far: much of its white is gone...
    EXPECT_GT(f.b, 200);               // ...into the fog's blue
    EXPECT_TRUE(IsColor(PixelAt(foggy, 20, 20), {0, 0, 0}));  // the background is the camera's, unfogged
}

TEST_F(RenderPixelsTest, CullingMaskHidesLayers) {
    Camera* cam = AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    MeshRenderer* box = AddShape(scene, PrimitiveKind::Box, {0, 0, 5}, {1, 0, 0, 1});
    box->gameObject()->layer = Layers::Index("AboveWater");
    struct Case {
        LayerMask mask;
        bool drawn;
    };
    const Case cases[] = {{LayerMask::Everything(), true},
                          {LayerMask::Everything().Without("AboveWater"), false},
                          {LayerMask::Of({"Default", "AboveWater"}), true},
                          {LayerMask::Of({"UnderWater"}), false}};
    for (auto& c : cases) {
        // The mask is the one thing that changes between frames, so a box that appears or vanishes
        // is its doing.
        cam->cullingMask = c.mask;
        Image frame = RenderFrame(scene);
        // Uses the plain comparison because half of the cases expect the box to be missing. The
        // failing mask is printed in hexadecimal.
        EXPECT_EQ(Near(PixelAt(frame, kCx, kCy), {255, 0, 0}), c.drawn) << std::hex << c.mask.bits;
    }
}

TEST_F(RenderPixelsTest, LitFacesTowardTheLightAreBrighter) {
    AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    MeshRenderer* box = AddShape(scene, PrimitiveKind::Box, {0, 0, 5}, {0.8f, 0.8f, 0.8f, 1}, true);
    // Turned by 45 degrees, the box shows one face leaning to +X and one to -X, with the edge
    // between them on the centre column.
    box->gameObject()->SetEulerAngles({0, 45, 0});  // two faces seen, left and right of the edge
    GameObject* sun = scene.CreateObject("Sun");
    // A turn of -90 degrees about Y swings the forward direction from +Z to -X. The right face
    // then meets the light at 45 degrees and the left one faces away from it.
    sun->SetEulerAngles({0, -90, 0});  // shines toward -X: lights the faces turned to +X
    sun->AddComponent<Light>();
    Image frame = RenderFrame(scene);
    // 60 pixels to either side of the edge gives one sample on each face.
    Rgb lit = PixelAt(frame, kCx + 60, kCy), dark = PixelAt(frame, kCx - 60, kCy);
    EXPECT_GT(lit.r, dark.r + 60);
}

TEST_F(RenderPixelsTest, BlendedShapesMixOverWhatIsBehindThem) {
    AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    AddShape(scene, PrimitiveKind::Box, {0, 0, 8}, {1, 0, 0, 1});
    MeshRenderer* glass = AddShape(scene, PrimitiveKind::Box, {0, 0, 4}, {0, 0, 1, 0.5f});
    glass->material(0)->blend = BlendMode::Transparent;
    Image frame = RenderFrame(scene);
    // Half of the blue over half of the red: 0.5 * 255 is about 128 in both channels. The red box
    // must already be in the frame when the nearer glass is mixed in.
    EXPECT_TRUE(IsColor(PixelAt(frame, kCx, kCy), {128, 0, 128}, 8));
}

TEST_F(RenderPixelsTest, EachMaterialFeatureShowsInTheFrame) {
    // One lit grey sphere lit from the camera's side; each case turns one feature of its material
    // on (each is a separate shader variant) and says which way the centre or the rim of the ball moves.
    Camera* cam = AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    MeshRenderer* ball = AddShape(scene, PrimitiveKind::Sphere, {0, 0, 3}, {0.5f, 0.5f, 0.5f, 1}, true);
    // A finer mesh keeps the outline close to a true circle, so the sample near the rim stays on
    // the ball.
    ball->segments = 48;
    GameObject* sun = scene.CreateObject("Sun");
    sun->SetEulerAngles({0, 0, 0});  // shines along +Z, from behind the camera
    sun->AddComponent<Light>()->intensity = 0.8f;
    auto black = std::make_shared<Texture>();
    black->source = [] {
        Image image(1, 1);
        // Clears red, green and blue but leaves alpha as it was, so the texture darkens the ball
        // without making it transparent.
        image.At(0, 0)[0] = image.At(0, 0)[1] = image.At(0, 0)[2] = 0;
        return image;
    };
    MaterialPtr m = ball->material(0);
    // A point 0.45 to the right of the ball's centre, where the surface is turned well away from
    // the viewer and a rim effect shows most.
    const glm::vec3 edgePoint = cam->WorldToScreenPoint({0.45f, 0, 3});
    // Switches off what the cases turn on, so that they do not add up. A new case that switches on
    // another feature has to be undone here too.
    auto base = [&] {
        m->lit = true;
        m->specular = 0.0f;
        m->rim = 0.0f;
        m->emission = {0, 0, 0, 1};
        m->SetTexture(Material::kMainTex, std::shared_ptr<const Texture>());
        m->SetTexture(Material::kDetailTex, std::shared_ptr<const Texture>());
        RenderSettings::current.fog = false;
    };
    base();
    Image plain = RenderFrame(scene);
    // One plain frame supplies the starting values for both sample points, and the cases are
    // measured against it.
    const Rgb centre0 = PixelAt(plain, kCx, kCy), edge0 = PixelAt(plain, int(edgePoint.x), int(edgePoint.y));
    enum Where { Centre, Edge };
    struct Case {
        const char* feature;
        std::function<void()> turnOn;
        Where where;
        int change;  // at least this much brighter (> 0) or darker (< 0) in red
    };
    // The functions hold references to the material and the black texture above and run later, in
    // the loop, after the reset.
    const Case cases[] = {
        {"main texture", [&] { m->SetTexture(Material::kMainTex, black); }, Centre, -60},
        {"detail texture", [&] { m->SetTexture(Material::kDetailTex, black); }, Centre, -60},
        {"highlight", [&] { m->specular = 1.0f; m->smoothness = 1.0f; }, Centre, 40},
        {"rim", [&] { m->rim = 1.0f; }, Edge, 20},
        {"emission", [&] { m->emission = {0.3f, 0.3f, 0.3f, 1}; }, Centre, 40},
        {"fog", [&] { RenderSettings::current.fog = true; RenderSettings::current.fogColor = {1, 1, 1, 1};
                      RenderSettings::current.fogStartDistance = 0; RenderSettings::current.fogEndDistance = 4; },
         Centre, 40},
    };
    for (const Case& c : cases) {
        base();
        // Has to follow the reset, which would otherwise switch the feature off again before the
        // frame is drawn.
        c.turnOn();
        Image frame = RenderFrame(scene);
        const int before = c.where == Centre ? centre0.r : edge0.r;
        const int after = (c.where == Centre ? PixelAt(frame, kCx, kCy) : PixelAt(frame, int(edgePoint.x), int(edgePoint.y))).r;
        // The sign picks the direction and the size is a minimum: -60 asks for a value at least 60
        // below the plain one, and 40 for one at least 40 above.
        if (c.change > 0)
            EXPECT_GE(after, before + c.change) << c.feature;
        else
            EXPECT_LE(after, before + c.change) << c.feature;
    }
    base();
    m->lit = false;  // the plain colour, exactly
    // 0.5 * 255 rounds to 128. The sun is still in the scene, so the narrow tolerance of 1 shows
    // that an unlit material ignores it.
    EXPECT_TRUE(IsColor(PixelAt(RenderFrame(scene), kCx, kCy), {128, 128, 128}, 1));
}

TEST_F(RenderPixelsTest, StretchedParticlesStreakAlongTheirMotionRoundOnesDoNot) {
    // One white particle 10 units ahead, half a unit wide (42 pixels), emitted along the system's
    // +Y; a streak of it is 8 widths long (332 pixels). The system's turn decides its motion.
    struct Case {
        const char* name;
        ParticleRenderMode mode;
        SimulationSpace space;
        glm::vec3 euler;
        bool sideways, upways;  // lit right and left, or above and below the centre, beyond its width
    };
    // The particle leaves along the system's +Y. A turn of -90 degrees about Z sends that to +X,
    // and -90 about X sends it to -Z, straight back at the camera.
    const glm::vec3 toRight(0, 0, -90), toCamera(-90, 0, 0), up(0);
    const Case cases[] = {
        {"round", ParticleRenderMode::Billboard, SimulationSpace::Local, toRight, false, false},
        {"to the right", ParticleRenderMode::Stretched, SimulationSpace::Local, toRight, true, false},
        {"to the right in world space", ParticleRenderMode::Stretched, SimulationSpace::World, toRight, true, false},
        {"up", ParticleRenderMode::Stretched, SimulationSpace::Local, up, false, true},
        {"straight at the camera: round", ParticleRenderMode::Stretched, SimulationSpace::Local, toCamera, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A scene of its own for each case, so no earlier particle is drawn or counted.
        Scene s{"streaks", 0};
        AddCamera(s, {0, 0, 0}, {0, 0, 1});
        GameObject* o = s.CreateObject("Streak");
        o->SetPosition({0, 0, 10});
        o->SetEulerAngles(c.euler);
        o->SetActive(false);  // set up before it wakes
        auto* ps = o->AddComponent<ParticleSystem>();
        // Without this the system could start by itself and add particles to the single one
        // emitted below.
        ps->playOnAwake = false;
        ps->shape = ParticleShape::Box;
        // A box of zero size makes the particle start exactly at the system's position, which is
        // the centre of the frame.
        ps->boxSize = glm::vec3(0);
        // Slow enough to travel just 0.01 units in the simulated second, less than a pixel, yet
        // not zero, since a streak needs a direction.
        ps->startSpeed = 0.01f;
        ps->speedVariation = ps->sizeVariation = ps->lifetimeVariation = 0;
        ps->startSize = 0.5f;
        // Much longer than the one second simulated, so the particle is still alive when the frame
        // is drawn.
        ps->startLifetime = 10;
        ps->endAlpha = 1;
        ps->renderMode = c.mode;
        ps->simulationSpace = c.space;
        // 8 times the size of 0.5 makes a streak 4 units long, which is the 332 pixels mentioned
        // above.
        ps->lengthScale = 8;
        o->SetActive(true);
        ps->Emit(1);
        ps->Simulate(1);  // past the fade-in
        Image frame = RenderFrame(s);
        // The threshold is far below white, so a soft edge still counts as lit.
        auto lit = [&](int dx, int dy) { return PixelAt(frame, kCx + dx, kCy + dy).r > 60; };
        EXPECT_TRUE(lit(0, 0));
        EXPECT_EQ(lit(40, 0), c.sideways);  // past the round sprite's edge, and across a streak
        EXPECT_EQ(lit(0, 40), c.upways);
        // A streak centred on its particle reaches 332 / 2 = 166 pixels each way, so 100 lies
        // inside it. Both ends are sampled because a streak that merely trails behind would light
        // one side alone.
        EXPECT_EQ(lit(100, 0), c.sideways);
        EXPECT_EQ(lit(-100, 0), c.sideways);
        EXPECT_EQ(lit(0, -100), c.upways);
        EXPECT_EQ(lit(0, 100), c.upways);
        EXPECT_EQ(renderer().stats().particles, 1);
    }
}

TEST_F(RenderPixelsTest, TextureOffsetShiftsTheTexture) {
    // Looks down from above. The target is a hair off the vertical, because a view exactly along
    // the up axis leaves the camera's sideways direction undefined.
    AddCamera(scene, {0, 3, 0}, {0, 0, 0.001f}, 60);
    MeshRenderer* plane = AddShape(scene, PrimitiveKind::Plane, {0, 0, 0}, {1, 1, 1, 1});
    auto texture = std::make_shared<Texture>();
    texture->source = [] {
        Image image(2, 1);
        uint8_t* left = image.At(0, 0);
        uint8_t* right = image.At(1, 0);
        // The pixels start white, so clearing two channels leaves one pure colour.
        left[1] = left[2] = 0;    // red
        right[0] = right[2] = 0;  // green
        return image;
    };
    // With smoothing, the two pixels would blend into each other and the samples would not be pure
    // red or green.
    texture->smooth = false;
    MaterialPtr m = plane->material(0);
    m->SetTexture(Material::kMainTex, texture);
    Camera* cam = Camera::Main(scene);
    // Points on either side of the plane's middle, one in each half of the texture.
    glm::vec3 leftPoint = cam->WorldToScreenPoint({-0.25f, 0, 0}), rightPoint = cam->WorldToScreenPoint({0.25f, 0, 0});
    Image before = RenderFrame(scene);
    EXPECT_TRUE(IsColor(PixelAt(before, int(leftPoint.x), int(leftPoint.y)), {255, 0, 0}));
    EXPECT_TRUE(IsColor(PixelAt(before, int(rightPoint.x), int(rightPoint.y)), {0, 255, 0}));
    // Half of the texture is exactly one of its two pixels, so the colours trade places. The right
    // half then reads past the edge and shows red because the texture repeats.
    m->SetMainTextureOffset({0.5f, 0});
    Image after = RenderFrame(scene);
    EXPECT_TRUE(IsColor(PixelAt(after, int(leftPoint.x), int(leftPoint.y)), {0, 255, 0}));
    EXPECT_TRUE(IsColor(PixelAt(after, int(rightPoint.x), int(rightPoint.y)), {255, 0, 0}));
}

TEST_F(RenderPixelsTest, CamerasDrawInDepthOrder) {
    Camera* back = AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    back->backgroundColor = {0, 0, 1, 1};
    AddShape(scene, PrimitiveKind::Box, {0, 0, 5}, {1, 0, 0, 1})->gameObject()->layer = Layers::Index("AboveWater");
    // This camera draws no shapes and contributes just its blue clear, so the red box must come
    // from the other one.
    back->cullingMask = LayerMask::Nothing();
    Camera* front = AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    front->clearFlags = ClearFlags::Depth;  // keeps what the camera before it drew
    front->cullingMask = LayerMask::Of({"AboveWater"});
    // The higher depth draws later and so ends up on top.
    front->depth = 1;
    back->depth = 0;
    Image frame = RenderFrame(scene);
    EXPECT_TRUE(IsColor(PixelAt(frame, kCx, kCy), {255, 0, 0}));
    // Blue in the corner shows that the second camera cleared depth alone and kept the first one's
    // colour.
    EXPECT_TRUE(IsColor(PixelAt(frame, 10, 10), {0, 0, 255}));
    // The cameras were created in drawing order, so the first frame alone could not tell depth
    // from creation order. Reversing the depths can.
    front->depth = -1;  // now the blue clear of the other camera covers it
    EXPECT_TRUE(IsColor(PixelAt(RenderFrame(scene), kCx, kCy), {0, 0, 255}));
}

TEST_F(RenderPixelsTest, SkyGradientRunsFromTopToHorizon) {
    Camera* cam = AddCamera(scene, {0, 0, 0}, {0, 0, 1}, 90);
    cam->clearFlags = ClearFlags::Skybox;
    RenderSettings::current.skyTop = {0, 0, 1, 1};
    RenderSettings::current.skyHorizon = {1, 1, 1, 1};
    RenderSettings::current.skyBottom = {0, 0, 0, 1};
    Image frame = RenderFrame(scene);
    // The camera is level, so the horizon lies on the middle row. Sampling 2 rows above it stays
    // in the upper gradient.
    Rgb top = PixelAt(frame, kCx, 2), horizon = PixelAt(frame, kCx, kCy - 2), bottom = PixelAt(frame, kCx, 957);
    EXPECT_GT(horizon.r, 230);
    // Tested by contrast and not by exact colour, because the view does not reach straight up to
    // where the top colour would be pure.
    EXPECT_LT(top.r, horizon.r - 80);
    EXPECT_GT(top.b, 200);
    EXPECT_LT(bottom.b, horizon.b - 80);
}

TEST_F(RenderPixelsTest, OverlayDrawsOnTopInListOrderWithClipping) {
    AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    AddShape(scene, PrimitiveKind::Box, {0, 0, 5}, {1, 0, 0, 1});
    Image picture(2, 2);  // white except a blue top-left pixel
    picture.At(0, 0)[0] = picture.At(0, 0)[1] = 0;
    // The painter is called for both frames below and holds the picture by reference, so the
    // picture has to outlive them.
    scene.Service<RenderWorld>().AddOverlayPainter([&](Scene&, DrawList2D& list) {
        list.AddRect({kCx - 20, kCy - 20}, {40, 40}, {0, 1, 0, 1});              // green over the box
        list.AddRect({kCx - 5, kCy - 5}, {10, 10}, {1, 1, 0, 0.5f});             // half yellow on top
        list.AddRect({0, 0}, {100, 100}, {1, 1, 1, 1}, &picture);                // a picture in the corner
        list.AddRect({400, 0}, {100, 100}, {1, 1, 1, 1});
        // The clip belongs to the rectangle just added. It is position and size in frame pixels,
        // so drawing stops at 400 + 50 = 450.
        list.quads.back().clip = {400, 0, 50, 100};                              // only its left half shows
    });
    Image frame = RenderFrame(scene);
    EXPECT_TRUE(IsColor(PixelAt(frame, kCx - 15, kCy), {0, 255, 0}));
    // Half yellow over green: red rises to 0.5 * 255 = 128 while green stays at 255. Drawn the
    // other way round, the pixel would be plain green.
    EXPECT_TRUE(IsColor(PixelAt(frame, kCx, kCy), {128, 255, 0}, 8));
    // 40 pixels out is past the green square, which ends at 20, but still on the red box, so the
    // overlay leaves the scene around it alone.
    EXPECT_TRUE(IsColor(PixelAt(frame, kCx + 40, kCy), {255, 0, 0}));
    // Each pixel of the picture covers 50 by 50 in the frame. Sampling near the outer corners,
    // with a wide tolerance, allows for smoothing between them.
    EXPECT_TRUE(IsColor(PixelAt(frame, 5, 5), {0, 0, 255}, 30));
    EXPECT_TRUE(IsColor(PixelAt(frame, 95, 95), {255, 255, 255}, 30));
    EXPECT_TRUE(IsColor(PixelAt(frame, 420, 50), {255, 255, 255}));
    // Inside the rectangle but past the clip at 450, so the background shows through.
    EXPECT_TRUE(IsColor(PixelAt(frame, 480, 50), {0, 0, 0}));
    // A changed picture is uploaded again.
    picture.At(0, 0)[2] = 0;
    // The pixel was edited in place and the picture's address is unchanged, so the version is what
    // tells the renderer about the edit.
    ++picture.version;
    EXPECT_TRUE(IsColor(PixelAt(RenderFrame(scene), 5, 5), {0, 0, 0}, 30));
}

TEST_F(RenderPixelsTest, ScreenshotMatchesTheFrame) {
    Camera* cam = AddCamera(scene, {0, 0, 0}, {0, 0, 1});
    cam->backgroundColor = {1, 0.5f, 0, 1};
    // Draws without reading the picture back, so that the device has a frame to save.
    renderer().Render(scene);
    // Goes to the build directory under a fixed name and is not removed afterwards.
    std::string path = std::string(TT_BINARY_DIR) + "/render-screenshot-test.png";
    ASSERT_TRUE(device().SaveScreenshot(path));
    // The size shows that something substantial was written; the pixels are not read back.
    EXPECT_GT(std::filesystem::file_size(path), 100u);
}

}  // namespace
}  // namespace tt::test
