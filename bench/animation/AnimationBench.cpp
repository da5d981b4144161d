// The animation layer per frame: a 40-bone tail chain (goal: under 10 microseconds per
// evaluation), its re-pose when the length is set, and a player blending two clips.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/TailChainAnimator.h"
#include "platform/core/Scene.h"

namespace {

constexpr int kBones = 40;

// A body with a tail of `kBones` bones, each but the last with a segment mesh.
tt::TailChainAnimator* MakeTail(tt::Scene& scene) {
    tt::GameObject* body = scene.CreateObject("Body");
    tt::GameObject* bone = scene.CreateObject("Tail", body);
    auto* tail = bone->AddComponent<tt::TailChainAnimator>();
    tail->reactionSpeed = 0.1f;
    tail->swayAmplitude = 30.0f;
    for (int i = 1; i < kBones; ++i) {
        tt::GameObject* next = scene.CreateObject("B" + std::to_string(i), bone);
        next->SetLocalPosition({0, 0, -0.05f});
        tt::GameObject* mesh = scene.CreateObject("Mesh", bone);
        mesh->SetLocalPosition({0, 0, -0.025f});
        bone = next;
    }
    return tail;
}

// One frame's evaluation while the body swims and steers, as in a run.
void BM_TailChain40Bones(benchmark::State& state) {
    tt::Scene scene("bench", 0);
    tt::TailChainAnimator* tail = MakeTail(scene);
    tt::GameObject* body = scene.Find("Body");
    tail->Refresh();
    float t = 0.0f;
    for (auto _ : state) {
        t += 1 / 60.0f;
        body->SetPosition({std::sin(t) * 3.0f, 0.0f, t * 18.0f});
        tail->Evaluate(1 / 60.0f);
        benchmark::DoNotOptimize(tail->EndBone()->position());
    }
}
BENCHMARK(BM_TailChain40Bones)->Unit(benchmark::kMicrosecond);

// Setting the length, as the finish's tween does every frame.
void BM_TailChain40BonesSetLength(benchmark::State& state) {
    tt::Scene scene("bench", 0);
    tt::TailChainAnimator* tail = MakeTail(scene);
    float length = 0.4f;
    for (auto _ : state) {
        length = length > 4.0f ? 0.4f : length + 0.01f;
        tail->SetLengthMultiplier(length);
        benchmark::DoNotOptimize(tail->EndBone()->position());
    }
}
BENCHMARK(BM_TailChain40BonesSetLength)->Unit(benchmark::kMicrosecond);

// A player cross-fading between two clips that move ten parts.
void BM_PlayerCrossFadeTenParts(benchmark::State& state) {
    tt::Scene scene("bench", 0);
    tt::GameObject* model = scene.CreateObject("Model");
    nlohmann::json swim = {{"name", "Swim"}, {"loop", true}}, sit = {{"name", "Sit"}, {"loop", true}};
    for (int i = 0; i < 10; ++i) {
        std::string name = "P" + std::to_string(i);
        scene.CreateObject(name, model);
        swim["parts"][name]["rotationWave"] = {{"amplitude", {10, 0, 5}}, {"frequency", 1.2}, {"phase", i * 0.1}};
        sit["parts"][name]["rotation"] = {{"interpolation", "smooth"},
                                          {"keys", {{0, {0, 0, 0}}, {1, {20, 0, 0}}, {2, {0, 0, 0}}}}};
    }
    auto* player = model->AddComponent<tt::AnimationPlayer>();
    player->AddClip(tt::ParseAnimationClip(swim, "swim.json"));
    player->AddClip(tt::ParseAnimationClip(sit, "sit.json"));
    player->Play("Swim");
    player->CrossFade("Sit", 1e6f);  // stays mid-fade: both clips sampled every frame
    for (auto _ : state) player->Evaluate(1 / 60.0f);
}
BENCHMARK(BM_PlayerCrossFadeTenParts)->Unit(benchmark::kMicrosecond);

}  // namespace
