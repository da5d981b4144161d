// One tween pass over many running tweens, the cost the frame pays every frame.
//   build-<name>/bench/tween/tween_bench
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenService.h"

namespace tt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Objects spread over a few parents, as UI and level objects are.
std::vector<GameObject*> MakeObjects(Scene& scene, int count) {
    std::vector<GameObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    GameObject* parent = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 100 == 0) {
            parent = scene.CreateObject("Group");
            parent->SetPosition({static_cast<float>(i / 100), 0, 0});
        }
        objects.push_back(scene.CreateObject("Item", parent));
    }
    return objects;
}

void RunPasses(benchmark::State& state, Scene& scene) {
    auto& tweens = scene.Service<TweenService>();
    for (auto _ : state) tweens.Advance(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tweens.activeCount()));
}

// World moves of parented objects: most of the time goes to the world-to-local conversion of
// GameObject::SetPosition (a 4x4 inverse of the parent's matrix per write).
void BM_MoveTweens(benchmark::State& state) {
    Scene scene("bench", 0);
    for (GameObject* o : MakeObjects(scene, static_cast<int>(state.range(0))))
        Tween::Move(o, {3, 1, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo);
    RunPasses(state, scene);
}
BENCHMARK(BM_MoveTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_LocalMoveTweens(benchmark::State& state) {
    Scene scene("bench", 0);
    for (GameObject* o : MakeObjects(scene, static_cast<int>(state.range(0))))
        Tween::LocalMove(o, {3, 1, 0}, 0.7f).SetLoops(-1, LoopType::Yoyo);
    RunPasses(state, scene);
}
BENCHMARK(BM_LocalMoveTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FloatTweens(benchmark::State& state) {
    Scene scene("bench", 0);
    GameObject* owner = scene.CreateObject("Owner");
    auto values = std::make_unique<float[]>(static_cast<size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Tween::Float(owner, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    RunPasses(state, scene);
}
BENCHMARK(BM_FloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Moves, uniform scales, rotations and shakes in equal parts.
void BM_MixedTweens(benchmark::State& state) {
    Scene scene("bench", 0);
    int i = 0;
    for (GameObject* o : MakeObjects(scene, static_cast<int>(state.range(0)))) {
        switch (i++ % 4) {
            case 0: Tween::LocalMove(o, {0, 1, 0}, 0.7f).SetRelative().SetLoops(-1, LoopType::Yoyo); break;
            case 1: Tween::Scale(o, 1.2f, 1.0f).SetLoops(-1, LoopType::Yoyo); break;
            case 2: Tween::Rotate(o, {0, 0, 30}, 1.0f).From(glm::vec3(0, 0, -30)).SetLoops(-1, LoopType::Yoyo); break;
            default: Tween::ShakeScale(o, 1.0f, 0.1f, 10, 90.0f, true).SetLoops(-1); break;
        }
    }
    RunPasses(state, scene);
}
BENCHMARK(BM_MixedTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Steady churn: every frame 500 short tweens start and 500 end, so compaction runs each pass.
void BM_Churn(benchmark::State& state) {
    Scene scene("bench", 0);
    auto objects = MakeObjects(scene, 500);
    auto& tweens = scene.Service<TweenService>();
    for (GameObject* o : objects) Tween::MoveX(o, 1.0f, 0.0f);
    for (auto _ : state) {
        for (GameObject* o : objects) Tween::MoveX(o, 1.0f, 0.0f);
        tweens.Advance(kFrame, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Churn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tt
