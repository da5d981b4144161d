#include "mermaid/RegisterFinish.h"

#include "mermaid/EndingSceneController.h"
#include "mermaid/MermaidController.h"
#include "platform/content/ComponentTypes.h"
#include "platform/content/Operations.h"

namespace tt {

void RegisterFinishTypes() {
    ComponentTypes::Register<EndingSceneController>("EndingSceneController");
    // Her finish moments as content names them: they go through the run like the level's own.
    Operations::Register("MermaidController.LastJump", [](GameObject*, const OperationArgs&) {
        if (Run* run = LevelManager::CurrentRun()) run->Enter(RunPhase::LastJump);
    });
    Operations::Register("MermaidController.HasArrived", [](GameObject*, const OperationArgs&) {
        if (Run* run = LevelManager::CurrentRun()) run->Enter(RunPhase::Seated);
    });
}

}  // namespace tt
