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
    // The level is being attached to the scene as this runs, so its own path is found too.
    pathSpline = FirstPathInScene();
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
