#include "game/LevelPrefab.h"

#include "mermaid/MermaidController.h"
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
    if (MermaidController* m = MermaidController::Instance.Get()) m->Accelerate();
}

void LevelPrefab::Decelerate() {
    if (MermaidController* m = MermaidController::Instance.Get()) m->Decelerate();
}
void LevelPrefab::LastJump() {
    if (MermaidController* m = MermaidController::Instance.Get()) m->LastJump();
}

void LevelPrefab::HasArrived() {
    if (MermaidController* m = MermaidController::Instance.Get()) m->HasArrived();
}

}  // namespace tt
