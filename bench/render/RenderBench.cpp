// A frame of a busy scene at 540 x 960 on the headless device: 500 lit meshes under fog and a
// sky, a few particle systems, 200 UI quads and 50 text-like quads from one atlas. "Frame" waits
// for the GPU (glFinish), so on Mesa's llvmpipe it measures the whole frame; "Submit" is the CPU
// side only. "SpeedLines" is rush mode's stream of 480 particles alone, drawn as round sprites
// (0) or as streaks (1), so the two can be compared.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace tt {
namespace {

struct Bench {
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Scene> scene;
    Image atlas{256, 256};  // stands in for a font atlas
    Image icon;             // a UI picture
};

// `materialCount` materials shared round-robin: 10 is a game-like scene, 500 defeats batching.
std::unique_ptr<Bench> MakeBench(int materialCount) {
    auto b = std::make_unique<Bench>();
    WindowOptions options;
    options.headless = true;
    b->device = RenderDevice::Create(options);
    if (!b->device) return nullptr;
    b->renderer = std::make_unique<Renderer>(*b->device);
    b->scene = std::make_unique<Scene>("bench", 0);
    Scene& s = *b->scene;
    RenderSettings::current.fog = true;
    RenderSettings::current.fogEndDistance = 70;

    GameObject* camObject = s.CreateObject("Camera");
    camObject->tag = "MainCamera";
    camObject->SetPosition({0, 6, -12});
    camObject->SetEulerAngles({18, 0, 0});
    camObject->AddComponent<Camera>()->fieldOfView = 70;
    s.CreateObject("Sun")->AddComponent<Light>();
    s.Find("Sun")->SetEulerAngles({50, 30, 0});

    TexturePattern sand;
    auto texture = std::make_shared<Texture>();
    texture->source = [sand] { return GeneratePattern(sand); };
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < materialCount; ++i) {
        auto m = std::make_shared<Material>();
        m->color = {0.4f + 0.5f * ((i * 37) % 11) / 10.0f, 0.5f, 0.3f + 0.6f * ((i * 17) % 7) / 6.0f, 1};
        if (i % 3 == 0) m->SetTexture(Material::kMainTex, texture);
        m->rim = (i % 4 == 0) ? 0.6f : 0.0f;
        materials.push_back(m);
    }
    const PrimitiveKind kinds[] = {PrimitiveKind::Box, PrimitiveKind::Sphere, PrimitiveKind::Capsule,
                                   PrimitiveKind::Cylinder, PrimitiveKind::RoundedBox};
    for (int i = 0; i < 500; ++i) {
        GameObject* o = s.CreateObject("Mesh");
        o->SetPosition({(i % 20 - 9.5f) * 1.6f, (i % 3) * 0.6f, (i / 20) * 2.4f});
        o->SetEulerAngles({0, i * 13.0f, 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->primitive = kinds[i % 5];
        r->size = glm::vec3(0.8f);
        r->radius = 0.4f;
        r->SetSharedMaterial(0, materials[static_cast<size_t>(i % materialCount)]);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* o = s.CreateObject("Bubbles");
        o->SetPosition({i * 4.0f - 4.0f, 0, 6});
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->looping = true;
        ps->rateOverTime = 40;
        ps->startLifetime = 2;
        ps->stopAction = StopAction::None;
        for (int f = 0; f < 120; ++f) ps->Simulate(1.0f / 60);
    }

    b->icon = GeneratePattern({PatternKind::Dots, 64});
    Bench* raw = b.get();
    s.Service<RenderWorld>().AddOverlayPainter([raw](Scene&, DrawList2D& list) {
        for (int i = 0; i < 200; ++i)  // panels, buttons, icons: 20 x 10 cells of 48 px
            list.AddRect({static_cast<float>(i % 10) * 54.0f, static_cast<float>(i / 10) * 48.0f}, {48, 40},
                         {1, 1, 1, 0.8f}, (i % 2) ? &raw->icon : nullptr);
        for (int i = 0; i < 50; ++i)   // glyphs of one label row
            list.AddRect({20.0f + static_cast<float>(i % 25) * 20.0f, 860.0f + static_cast<float>(i / 25) * 36.0f},
                         {18, 30}, {1, 1, 1, 1}, &raw->atlas, {0.1f * (i % 10), 0}, {0.1f * (i % 10) + 0.1f, 0.12f});
    });
    return b;
}

void Frame(benchmark::State& state, bool wait) {
    auto b = MakeBench(static_cast<int>(state.range(0)));
    if (!b) {
        state.SkipWithError("no headless GL ES 3.0 context");
        return;
    }
    b->renderer->Render(*b->scene);  // uploads outside the timing
    glFinish();
    for (auto _ : state) {
        b->renderer->Render(*b->scene);
        if (wait) glFinish();
    }
    const RenderStats& st = b->renderer->stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["meshes"] = st.meshesDrawn;
    state.counters["culled"] = st.meshesCulled;
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["overlayQuads"] = st.overlayQuads;
    state.counters["particles"] = st.particles;
}

// Rush mode's speed lines as the play camera films them: the same emitter as the game scene's
// SpeedWarp, run to its steady state.
void BM_SpeedLines(benchmark::State& state) {
    WindowOptions options;
    options.headless = true;
    std::unique_ptr<RenderDevice> device = RenderDevice::Create(options);
    if (!device) {
        state.SkipWithError("no headless GL ES 3.0 context");
        return;
    }
    Renderer renderer(*device);
    Scene s("bench", 0);
    GameObject* camObject = s.CreateObject("Camera");
    camObject->tag = "MainCamera";
    camObject->AddComponent<Camera>()->fieldOfView = 100;
    GameObject* warp = s.CreateObject("SpeedWarp");
    warp->SetPosition({0, 0, 40});
    warp->SetEulerAngles({-90, 0, 0});
    auto* ps = warp->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->rateOverTime = 600;
    ps->maxParticles = 480;
    ps->startLifetime = 0.6f;
    ps->startSpeed = 80;
    ps->startSize = 0.2f;
    ps->sizeVariation = 0.5f;
    ps->startColor = {1, 1, 1, 1};
    ps->endAlpha = 0.5f;
    ps->shape = ParticleShape::Cone;
    ps->angle = 8;
    ps->radius = 8;
    ps->stopAction = StopAction::None;
    ps->renderMode = state.range(0) ? ParticleRenderMode::Stretched : ParticleRenderMode::Billboard;
    ps->lengthScale = 8;
    ps->speedScale = 0.065f;
    for (int f = 0; f < 60; ++f) ps->Simulate(1.0f / 60);
    renderer.Render(s);
    glFinish();
    for (auto _ : state) {
        renderer.Render(s);
        glFinish();
    }
    state.counters["particles"] = renderer.stats().particles;
}

void BM_Frame(benchmark::State& state) { Frame(state, true); }
void BM_Submit(benchmark::State& state) { Frame(state, false); }

BENCHMARK(BM_Frame)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Submit)->Arg(10)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeedLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tt
