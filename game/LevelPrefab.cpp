#include "game/LevelPrefab.h"

#include "game/LevelManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace tt {

namespace {
PathSpline* FirstPathInScene() {
    Scene* scene = Runtime::ActiveScene();
    return scene ? scene->FindFirst<PathSpline>() : nullptr;
}
}  // namespace

void LevelPrefab::Awake() {
    RegisterLatest(Instance, this);
    // The root wakes before its children are active, so the level's own path, which is the
    // scene's path once the level stands, is looked for among them first.
    PathSpline* own = gameObject()->GetComponentInChildren<PathSpline>(true);
    pathSpline = own ? own : FirstPathInScene();
}

void LevelPrefab::Start() {
    if (!pathSpline) pathSpline = FirstPathInScene();
}

void LevelPrefab::Accelerate() {
    if (Run* run = LevelManager::CurrentRun()) run->SpeedStretch.Raise(true);
}

void LevelPrefab::Decelerate() {
    if (Run* run = LevelManager::CurrentRun()) run->SpeedStretch.Raise(false);
}

void LevelPrefab::LastJump() {
    if (Run* run = LevelManager::CurrentRun()) run->Enter(RunPhase::LastJump);
}

void LevelPrefab::HasArrived() {
    if (Run* run = LevelManager::CurrentRun()) run->Enter(RunPhase::Seated);
}

}  // namespace tt
