// The game scene as the executable runs it: one rendered frame at 540 x 960 on a headless device
// (SDL's offscreen driver; Mesa's llvmpipe where there is no GPU) with the first level four
// seconds into a run, an empty frame (clear only) on the same context for the ratio between them,
// and a reload of the game scene up to the end of its first frame. The frames are drawn as the
// game draws them (the scene, then the UI over it: GameHost::DrawFrame), on two devices in turn:
// "/samples:4" as a screenshot draws them (four samples a pixel), "/samples:1" as the window draws
// them on llvmpipe, which gets a plain framebuffer there. Counters: the frame's draw calls,
// triangles and state changes.
// Frames wait for the GPU (glFinish), so on llvmpipe they measure the whole frame; the headless
// path never presents (the offscreen surface shows nothing), so neither frame swaps.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "game/RegisterGame.h"
#include "app/GameHost.h"
#include "platform/audio/AudioDevice.h"
#include "platform/content/Assets.h"
#include "platform/content/Operations.h"
#include "platform/content/Template.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/UiSystem.h"

namespace tt {
namespace {
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;  // the headless frame

// The app's start-up (App.cpp) on a fresh data folder, once for every benchmark of this file.
struct Game {
    fs::path dataDir;
    std::unique_ptr<GameHost> host;

    Game() {
        Log::SetEchoLevel(LogLevel::Warning);
        Random::Seed(12345);
        RegisterEverything();
        Assets::SetRoot(fs::path(TT_SOURCE_DIR) / "assets");
        std::string pattern = (fs::temp_directory_path() / "tt-game-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) dataDir = pattern;
        DataDirectory::SetRoot(dataDir);
        PreferenceStore::Open(DataDirectory::PathOf(PreferenceStore::kFileName));
        AudioDevice::Open(AudioDevice::Mode::Null);
        host = std::make_unique<GameHost>(true);
        Runtime::SetBuildList(LoadBuildList());
        Runtime::SetSceneBuilder([](Scene& scene, const BuildEntry& entry) { PopulateScene(scene, entry.file); });
        Runtime::SetHost(host.get());
    }
    ~Game() {
        Runtime::SetHost(nullptr);
        Runtime::Shutdown();
        AudioDevice::Close();
        PreferenceStore::Close();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }

    // A fresh game scene: the home screen for a second, the start of the run, four seconds of it.
    void LoadMidRun() {
        Runtime::LoadSceneNow(0);
        for (int i = 0; i < 60; ++i) Runtime::Frame(kFrame);
        Operations::Invoke("LevelManager.LevelStart", nullptr);
        for (int i = 0; i < 240; ++i) Runtime::Frame(kFrame);
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

// A headless device with or without multisampling and its renderer, kept while benchmarks ask
// for the same kind (one GL context at a time).
struct Drawing {
    int samples = 0;
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<Renderer> renderer;
};

Renderer* RendererWith(benchmark::State& state) {
    static Drawing drawing;
    const int samples = static_cast<int>(state.range(0));
    if (drawing.renderer && drawing.samples == samples) return drawing.renderer.get();
    drawing.renderer.reset();
    drawing.device.reset();
    WindowOptions options;
    options.headless = true;
    options.multisample = samples > 1;
    std::string why;
    drawing.device = RenderDevice::Create(options, &why);
    if (!drawing.device) {
        state.SkipWithError(("no headless GL ES 3.0 context: " + why).c_str());
        return nullptr;
    }
    drawing.renderer = std::make_unique<Renderer>(*drawing.device);
    drawing.samples = samples;
    return drawing.renderer.get();
}

void BM_GameSceneFrame(benchmark::State& state) {
    Game& game = TheGame();
    Renderer* renderer = RendererWith(state);
    if (!renderer) return;
    game.LoadMidRun();
    Scene& scene = *Runtime::ActiveScene();
    renderer->Render(scene, UiSystem::Draw);  // uploads meshes and textures, compiles shaders, outside the timing
    glFinish();
    for (auto _ : state) {
        renderer->Render(scene, UiSystem::Draw);
        glFinish();
    }
    const RenderStats& s = renderer->stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["states"] = s.stateChanges;
}

void BM_EmptyFrame(benchmark::State& state) {
    if (!RendererWith(state)) return;
    glClearColor(0.1f, 0.3f, 0.5f, 1.0f);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
}

void BM_ReloadGameScene(benchmark::State& state) {
    Game& game = TheGame();
    game.LoadMidRun();
    for (auto _ : state) {
        Runtime::LoadSceneNow(0);
        Runtime::Frame(kFrame);  // creation and first-frame moments of every object
    }
}

BENCHMARK(BM_GameSceneFrame)->ArgName("samples")->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->ArgName("samples")->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameSceneFrame)->ArgName("samples")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->ArgName("samples")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReloadGameScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tt
