// A small reef scene with every kind of thing the renderer draws (lit primitives, procedural
// textures, a pearl's sheen, transparency, the sky gradient, fog, particles and an overlay),
// written to a PNG for a person to look at (TT_RENDER_SHOWCASE=path, else next to the build).
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderTestSupport.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderSettings.h"

namespace tt::test {
namespace {

// Stores a generator instead of an image. The lambda holds its own copy of the parameters, so it
// stays valid after this call returns.
std::shared_ptr<Texture> Pattern(TexturePattern p) {
    auto t = std::make_shared<Texture>();
    t->source = [p] { return GeneratePattern(p); };
    return t;
}

// Each call makes a separate material, so later changes such as a texture or a blend mode touch
// only the parts that were given this one.
MaterialPtr Lit(Color c, float rim = 0.0f, float smooth = 0.4f) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->rim = rim;
    m->smoothness = smooth;
    return m;
}

// Returns the renderer so that the caller can still set the dimensions of its primitive, or reach
// the object behind it to scale it.
MeshRenderer* Put(Scene& s, PrimitiveKind kind, glm::vec3 pos, MaterialPtr m, glm::vec3 euler = {0, 0, 0}) {
    GameObject* o = s.CreateObject("Part");
    o->SetPosition(pos);
    o->SetEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>();
    r->primitive = kind;
    r->SetSharedMaterial(0, std::move(m));
    return r;
}

// Fills both the scene and the process-wide render settings; the fixture's TearDown resets the
// latter, so they do not leak into the next test.
void BuildReef(Scene& s) {
    RenderSettings::current.fog = true;
    // The same colour as the sky's horizon below, so the far floor fades into the sky without a
    // visible edge.
    RenderSettings::current.fogColor = {0.62f, 0.86f, 0.9f, 1};
    RenderSettings::current.fogStartDistance = 6;
    RenderSettings::current.fogEndDistance = 38;
    RenderSettings::current.skyTop = {0.18f, 0.5f, 0.92f, 1};
    RenderSettings::current.skyHorizon = {0.62f, 0.86f, 0.9f, 1};
    RenderSettings::current.ambientSky = {0.42f, 0.52f, 0.6f, 1};
    RenderSettings::current.ambientGround = {0.3f, 0.26f, 0.2f, 1};

    Camera* cam = AddCamera(s, {0, 3.2f, -7.5f}, {0, 0.8f, 3}, 60);
    cam->clearFlags = ClearFlags::Skybox;
    GameObject* sun = s.CreateObject("Sun");
    sun->SetEulerAngles({50, 30, 0});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.0f;

    auto sand = Lit({1, 1, 1, 1}, 0, 0.1f);
    sand->SetTexture(Material::kMainTex,
                     Pattern({PatternKind::Noise, 128, {0.93f, 0.84f, 0.62f, 1}, {0.8f, 0.68f, 0.46f, 1}, 4}));
    sand->SetTextureScale(Material::kMainTex, {6, 12});
    sand->SetTexture(Material::kDetailTex, Pattern({PatternKind::Caustics, 128, {0.5f, 0.5f, 0.5f, 1},
                                                    {0.64f, 0.64f, 0.62f, 1}, 4, 0.05f}));
    // These scales are 4/3 of the sand's 6 and 12 on both axes, so the light pattern and the sand
    // pattern do not repeat in step from tile to tile.
    sand->SetTextureScale(Material::kDetailTex, {8, 16});
    auto* floor = Put(s, PrimitiveKind::Plane, {0, 0, 12}, sand);
    floor->size = {40, 1, 60};

    auto rock = Lit({0.55f, 0.55f, 0.6f, 1}, 0, 0.2f);
    Put(s, PrimitiveKind::RoundedBox, {-3.2f, 0.5f, 4}, rock, {10, 30, 5})->cornerRadius = 0.35f;
    Put(s, PrimitiveKind::Sphere, {3.5f, 0.2f, 7}, rock)->gameObject()->SetLocalScale({2.2f, 1.3f, 1.8f});

    auto coral = Lit({1.0f, 0.45f, 0.55f, 1}, 0.2f);
    // Three stalks lean by -15, 0 and 15. The centre rises by 0.15 for each 0.3 of added height,
    // which keeps the foot of a centred cylinder at the floor: 0.6 - 1.2 / 2 = 0 for the first,
    // 0.9 - 1.8 / 2 = 0 for the last before leaning.
    for (int i = 0; i < 3; ++i) {
        auto* c = Put(s, PrimitiveKind::Cylinder, {2.2f + i * 0.45f, 0.6f + i * 0.15f, 2.5f + i * 0.3f}, coral,
                      {0, 0, -15.0f + i * 15});
        c->radius = 0.16f;
        c->topRadius = 0.1f;
        c->height = 1.2f + i * 0.3f;
    }
    auto weed = Lit({0.35f, 0.8f, 0.45f, 1});
    // Here the centre stays at 0.7 while the height grows from 1.4 to 2.15, so the taller cones
    // also reach deeper below the floor instead of only higher.
    for (int i = 0; i < 4; ++i) {
        auto* w = Put(s, PrimitiveKind::Cone, {-1.6f - i * 0.5f, 0.7f, 1.4f + i * 0.6f}, weed, {0, 0, -8.0f + i * 6});
        w->radius = 0.22f;
        w->height = 1.4f + 0.25f * i;
    }

    // The mermaid, roughly, swimming away: a body and head, and a scaled tail toward the camera.
    auto skin = Lit({1.0f, 0.8f, 0.68f, 1}, 0.15f);
    auto hair = Lit({0.95f, 0.35f, 0.45f, 1}, 0.25f, 0.6f);
    auto tail = Lit({1, 1, 1, 1}, 0.3f, 0.6f);
    tail->SetTexture(Material::kMainTex, Pattern({PatternKind::Scales, 128, {0.25f, 0.9f, 0.82f, 1},
                                                  {0.1f, 0.45f, 0.62f, 1}, 6, 0.5f}));
    tail->SetTextureScale(Material::kMainTex, {2, 1});
    Put(s, PrimitiveKind::Capsule, {0, 1.5f, 1.8f}, skin, {75, 0, 0})->height = 1.2f;
    Put(s, PrimitiveKind::Sphere, {0, 1.75f, 2.6f}, hair)->radius = 0.34f;
    // Neighbouring centres lie about 0.37 apart (0.08, 0.04 and 0.36 along the axes), just under
    // the segment height of 0.38, so the chain shows no gaps. The radius shrinks from 0.3 to
    // 0.125, and the turn grows to 30 at the last segment, which is the angle the fin continues
    // with. Changing the step or the height alone would pull the tail apart.
    for (int i = 0; i < 6; ++i) {
        auto* seg = Put(s, PrimitiveKind::Cylinder, {0.08f * i, 1.3f - 0.04f * i, 1.05f - 0.36f * i}, tail,
                        {95, 6.0f * i, 0});
        seg->radius = 0.3f - i * 0.035f;
        seg->topRadius = 0.32f - i * 0.035f;
        seg->height = 0.38f;
    }
    auto* fin = Put(s, PrimitiveKind::Sphere, {0.55f, 1.05f, -1.25f}, tail, {0, 30, 0});
    fin->gameObject()->SetLocalScale({1.6f, 0.25f, 0.9f});
    fin->radius = 0.35f;

    auto pearl = Lit({0.96f, 0.95f, 1.0f, 1}, 0.9f, 0.95f);
    pearl->rimColor = {0.9f, 0.85f, 1.0f, 1};
    pearl->specular = 0.8f;
    for (int i = 0; i < 4; ++i) Put(s, PrimitiveKind::Sphere, {-1.0f + i * 0.7f, 1.2f, 5.0f + i * 1.6f}, pearl)->radius = 0.22f;

    auto gold = Lit({1.0f, 0.78f, 0.2f, 1}, 0.3f, 0.8f);
    gold->specular = 0.7f;
    auto* hoop = Put(s, PrimitiveKind::Torus, {1.6f, 1.9f, 9.0f}, gold, {90, 0, 0});
    hoop->radius = 0.9f;
    hoop->tubeRadius = 0.12f;

    auto hazard = Lit({0.2f, 0.2f, 0.24f, 1});
    Put(s, PrimitiveKind::Box, {-2.5f, 1.0f, 13}, hazard, {0, 45, 45})->size = {0.9f, 0.9f, 0.9f};
    auto red = Lit({0.9f, 0.15f, 0.15f, 1}, 0, 0.6f);
    red->emission = {0.25f, 0, 0, 1};
    // Shares its centre with the box. A radius of 0.62 is more than the 0.45 from the centre to a
    // face but less than the 0.64 to an edge, so the red bulges out of the faces while the dark
    // edges and corners still stick out.
    Put(s, PrimitiveKind::Sphere, {-2.5f, 1.0f, 13}, red)->radius = 0.62f;

    auto glass = Lit({0.6f, 0.9f, 1.0f, 0.35f}, 0.6f, 0.9f);
    // Blending is chosen explicitly so that the alpha of 0.35 above lets the things behind the
    // sphere show through.
    glass->blend = BlendMode::Transparent;
    Put(s, PrimitiveKind::Sphere, {1.2f, 0.9f, 3.2f}, glass)->radius = 0.45f;

    GameObject* bubbles = s.CreateObject("Bubbles");
    bubbles->SetPosition({-1.2f, 0.2f, 0.5f});
    auto* ps = bubbles->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->rateOverTime = 30;
    ps->startLifetime = 2.5f;
    ps->startSpeed = 1.2f;
    ps->startSize = 0.22f;
    ps->startColor = {0.9f, 0.97f, 1.0f, 0.8f};
    ps->angle = 15;
    ps->shape = ParticleShape::Cone;
    ps->stopAction = StopAction::None;
    ps->Play();
    // Only one frame is rendered, so the particles are advanced beforehand: 120 steps of 1/60 make
    // 2 seconds, in which a rate of 30 gives about 60 particles. None has outlived its 2.5 seconds
    // by then, which leaves a wide margin over the 20 the test asks for.
    for (int i = 0; i < 120; ++i) ps->Simulate(1.0f / 60);
}

class ShowcaseTest : public HeadlessRenderTest {};

TEST_F(ShowcaseTest, ReefReadsAsSkyFogAndLitShapes) {
    BuildReef(scene);
    Image frame = RenderFrame(scene);
    const char* env = std::getenv("TT_RENDER_SHOWCASE");
    std::string path = env ? env : std::string(TT_BINARY_DIR) + "/render-showcase.png";
    ASSERT_TRUE(device().SaveScreenshot(path)) << path;
    // The sky is bluer at the top than at the horizon.
    Rgb top = PixelAt(frame, 270, 5);
    // The sky's top colour has a blue minus red of 0.74, about 189 of 255, and the horizon only
    // 0.28, about 71. A limit of 100 therefore tells the top of the gradient from its horizon.
    EXPECT_GT(top.b - top.r, 100);
    EXPECT_GT(renderer().stats().particles, 20);
}

}  // namespace
}  // namespace tt::test
