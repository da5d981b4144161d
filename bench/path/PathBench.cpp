// Sampling a level-sized path: 60 control points over about 1.5 km, as the follower does every frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/path/PathSpline.h"

namespace {

std::vector<glm::vec3> LevelPoints() {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 60; ++i) {
        float t = static_cast<float>(i);
        points.push_back({12.0f * std::sin(t * 0.7f), 3.0f * std::sin(t * 0.3f), 25.0f * t});
    }
    return points;
}

// Through the component: includes its check that the path has not moved.
void BM_PathSample(benchmark::State& state) {
    tt::Scene scene("bench", 0);
    auto* path = scene.CreateObject("Path")->AddComponent<tt::PathSpline>();
    path->points = LevelPoints();
    float length = path->Length();
    float d = 0;
    for (auto _ : state) {
        d += 0.3f;
        if (d > length) d = 0;
        benchmark::DoNotOptimize(path->SampleAt(d));
    }
}
BENCHMARK(BM_PathSample);

// The curve alone.
void BM_SplineCurveSample(benchmark::State& state) {
    tt::SplineCurve curve;
    curve.Build(LevelPoints(), {0, 1, 0});
    float d = 0;
    for (auto _ : state) {
        d += 0.3f;
        if (d > curve.Length()) d = 0;
        benchmark::DoNotOptimize(curve.SampleAt(d));
    }
}
BENCHMARK(BM_SplineCurveSample);

void BM_SplineCurveBuild(benchmark::State& state) {
    auto points = LevelPoints();
    tt::SplineCurve curve;
    for (auto _ : state) {
        curve.Build(points, {0, 1, 0});
        benchmark::DoNotOptimize(curve.Length());
    }
}
BENCHMARK(BM_SplineCurveBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
