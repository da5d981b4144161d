#include "mermaid/RegisterFinish.h"

#include "mermaid/EndingSceneController.h"
#include "mermaid/MermaidController.h"
#include "platform/content/ComponentTypes.h"
#include "platform/content/Operations.h"
#include "presentation/CameraController.h"
#include "presentation/FinishCameraController.h"
#include "screens/FinishStepScreen.h"

namespace tt {

void RegisterFinishTypes() {
    ComponentTypes::Register<CameraController>("CameraController");
    ComponentTypes::Register<FinishCameraController>("FinishCameraController");
    ComponentTypes::Register<EndingSceneController>("EndingSceneController");
    ComponentTypes::Register<FinishStepScreen>("FinishStepScreen");
    Operations::Bind<CameraController>("CameraController.ChangeToFollowTail", &CameraController::ChangeToFollowTail);
    Operations::Bind<CameraController>("CameraController.StopWaterSFX", &CameraController::StopWaterSFX);
    Operations::Bind<FinishCameraController>("FinishCameraController.PlayConfetti", &FinishCameraController::PlayConfetti);
    Operations::Bind<MermaidController>("MermaidController.LastJump", &MermaidController::LastJump);
    Operations::Bind<MermaidController>("MermaidController.HasArrived", &MermaidController::HasArrived);
}

}  // namespace tt
