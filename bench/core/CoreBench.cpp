// Scene loading and the frame loop at the sizes a level reaches.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/content/Assets.h"
#include "platform/content/ComponentTypes.h"
#include "platform/content/Template.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace {

// The cheapest useful per-frame work, one multiply and add, so a frame over many of these mostly
// shows the cost of the loop around them.
struct Spin : tt::Component {
    float speed = 1;     // authored
    float angle = 0;     // advanced every frame
    void Update() override { angle += speed * tt::Time::deltaTime; }
    // Only the speed can be set from a scene file; the angle starts at 0.
    static void Reflect(tt::Fields<Spin>& f) { f.Field("speed", &Spin::speed); }
};
struct Tagger : tt::Component {
    int value = 0;
    static void Reflect(tt::Fields<Tagger>& f) { f.Field("value", &Tagger::value); }
};
struct Holder : tt::Component {
    // The scene file gives this as an object's name, here the group that the holder sits in.
    tt::Handle<tt::GameObject> other;
    static void Reflect(tt::Fields<Holder>& f) { f.Field("other", &Holder::other); }
};

// 2,000 objects with three components each, in 20 groups of 100.
std::filesystem::path WriteBigScene() {
    auto dir = std::filesystem::temp_directory_path() / "tt-bench-core";
    // Must come before the stream is opened, since opening a file does not create its folders.
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream out(dir / "scenes/big.json");
    out << "{\"objects\":[";
    for (int g = 0; g < 20; ++g) {
        out << (g ? "," : "") << "{\"name\":\"G" << g << "\",\"children\":[";
        // 99 children plus the group object make 100, and 20 groups make 2,000 objects.
        for (int i = 0; i < 99; ++i) {
            out << (i ? "," : "") << "{\"name\":\"O" << i << "\",\"position\":[" << i << ",0," << g
                << "],\"components\":[{\"type\":\"Spin\",\"speed\":2},{\"type\":\"Tagger\",\"value\":" << i
                << "},{\"type\":\"Holder\",\"other\":\"G" << g << "\"}]}";
        }
        out << "]}";
    }
    out << "]}";
    // The stream closes on return, so the file is complete before the caller loads it.
    return dir;
}

// These names must match the "type" strings written into the scene file, and must be registered
// before it is loaded.
void Register() {
    tt::ComponentTypes::Register<Spin>("Spin");
    tt::ComponentTypes::Register<Tagger>("Tagger");
    tt::ComponentTypes::Register<Holder>("Holder");
}

void BM_LoadSceneOf2000Objects(benchmark::State& state) {
    Register();
    tt::Assets::SetRoot(WriteBigScene());
    tt::Json parsed = tt::Assets::ReadJson("scenes/big.json");  // warm the file cache
    for (auto _ : state) {
        tt::Runtime::SetActiveScene(std::make_unique<tt::Scene>("big", 0));
        tt::PopulateScene(*tt::Runtime::ActiveScene(), "scenes/big.json");
        benchmark::DoNotOptimize(tt::Runtime::ActiveScene()->componentCount());
        // Teardown stays out of the timing, and each iteration starts without the previous scene.
        state.PauseTiming();
        tt::Runtime::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

// Components are added by type, so this needs neither the registered names nor a file.
void BM_FrameOf2000TrivialUpdates(benchmark::State& state) {
    tt::Runtime::SetActiveScene(std::make_unique<tt::Scene>("frame", 0));
    tt::Scene& scene = *tt::Runtime::ActiveScene();
    for (int i = 0; i < 2000; ++i) scene.CreateObject("O")->AddComponent<Spin>();
    // One frame outside the timing, so that first-frame work is not counted.
    tt::Runtime::Frame(1 / 60.0f);
    for (auto _ : state) tt::Runtime::Frame(1 / 60.0f);
    tt::Runtime::Shutdown();
}
BENCHMARK(BM_FrameOf2000TrivialUpdates)->Unit(benchmark::kMicrosecond);

}  // namespace
