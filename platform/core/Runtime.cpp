#include "platform/core/Runtime.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tt {
namespace {
struct RuntimeState {
    std::vector<BuildEntry> buildList;
    Runtime::SceneBuilder builder;
    RuntimeHost* host = nullptr;
    std::unique_ptr<Scene> scene;
    std::optional<int> pendingLoad;
    double fixedAccumulator = 0.0;  // scaled time not yet consumed by physics steps
};
RuntimeState& State() {
    static RuntimeState state;
    return state;
}
constexpr int kMaxPhysicsStepsPerFrame = 8;  // a long frame must not snowball into more work
}  // namespace

void Runtime::SetBuildList(std::vector<BuildEntry> entries) { State().buildList = std::move(entries); }
const std::vector<BuildEntry>& Runtime::BuildList() { return State().buildList; }
int Runtime::BuildIndexOf(std::string_view name) {
    auto& list = State().buildList;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}
void Runtime::SetSceneBuilder(SceneBuilder builder) { State().builder = std::move(builder); }
void Runtime::SetHost(RuntimeHost* host) { State().host = host; }

void Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(State().buildList.size())) {
        Log::Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    State().pendingLoad = buildIndex;
}

void Runtime::LoadScene(std::string_view name) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene named \"" + std::string(name) + "\" in the build list");
        return;
    }
    State().pendingLoad = index;
}

void Runtime::ReloadActiveScene() {
    if (State().scene) LoadScene(State().scene->buildIndex());
}

bool Runtime::LoadSceneNow(int buildIndex) {
    auto& s = State();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(s.buildList.size()) || !s.builder) return false;
    s.scene.reset();  // the old scene is gone before the new one is created
    s.pendingLoad.reset();
    const BuildEntry& entry = s.buildList[buildIndex];
    s.scene = std::make_unique<Scene>(entry.name, buildIndex);
    s.builder(*s.scene, entry);
    return true;
}

void Runtime::SetActiveScene(std::unique_ptr<Scene> scene) {
    State().scene.reset();
    State().scene = std::move(scene);
}

Scene* Runtime::ActiveScene() { return State().scene.get(); }
int Runtime::ActiveBuildIndex() { return State().scene ? State().scene->buildIndex() : -1; }
std::optional<int> Runtime::PendingLoad() { return State().pendingLoad; }

void Runtime::Shutdown() {
    State().scene.reset();
    State().pendingLoad.reset();
    State().fixedAccumulator = 0.0;
}

// The frame, in the one order every component can rely on:
//   1. read input
//   2. first frames of components that have not had theirs
//   3. fixed physics steps for the time accrued: physics-step moments, then the collision pass
//   4. every-frame moments
//   5. timed routines whose wait is over
//   6. tweens, then animation
//   7. after-all-updates moments, then late services
//   8. render
//   9. deferred destructions, then a requested scene load
void Runtime::Frame(float unscaledSeconds) {
    auto& s = State();
    Time::unscaledDeltaTime = unscaledSeconds;
    Time::deltaTime = unscaledSeconds * Time::timeScale;
    Time::unscaledTime += unscaledSeconds;
    Time::time += Time::deltaTime;

    if (s.host) s.host->ReadInput();
    Scene* scene = s.scene.get();
    if (scene) {
        scene->RunStarts();

        s.fixedAccumulator += Time::deltaTime;
        int steps = 0;
        const float frameDelta = Time::deltaTime;
        while (s.fixedAccumulator + 1e-7 >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0) {
            s.fixedAccumulator -= Time::fixedDeltaTime;
            if (++steps > kMaxPhysicsStepsPerFrame) continue;  // drop the excess, keep the clock honest
            Time::inFixedStep = true;
            Time::deltaTime = Time::fixedDeltaTime;
            Time::fixedTime += Time::fixedDeltaTime;
            scene->RunFixedUpdate();
            scene->RunServices(&SceneService::OnPhysicsStep, Time::fixedDeltaTime);
            Time::inFixedStep = false;
        }
        Time::deltaTime = frameDelta;

        scene->RunUpdate();
        scene->ResumeRoutines();
        scene->RunServices(&SceneService::OnTweens, Time::deltaTime);
        scene->RunServices(&SceneService::OnAnimate, Time::deltaTime);
        scene->RunLateUpdate();
        scene->RunServices(&SceneService::OnLateFrame, Time::deltaTime);
        if (s.host) s.host->Render(*scene);
        scene->ApplyDestroys();
    }
    ++Time::frameCount;
    if (s.pendingLoad) {
        int index = *s.pendingLoad;
        s.pendingLoad.reset();
        s.fixedAccumulator = 0.0;
        if (!LoadSceneNow(index)) Log::Error("LoadScene: could not build scene " + std::to_string(index));
    }
}

}  // namespace tt
