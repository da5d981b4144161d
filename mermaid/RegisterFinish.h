// RegisterFinish: makes the finish's component kinds and operations known to content: the play
// and finish cameras, the finish steps and the finish step screen.
// Depends on: ComponentTypes, Operations.
#pragma once

namespace tt {

// Registers "CameraController", "FinishCameraController", "EndingSceneController" and
// "FinishStepScreen", and the operations authored events and scripts call by name.
void RegisterFinishTypes();

}  // namespace tt
