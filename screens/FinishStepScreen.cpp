/*
 * A press seen in Update and the timeout begun in Start compete to start one measurement. Both
 * test tailCalculated before calling ProceedToCalculation, which sets it before anything else, so
 * whichever comes second does nothing.
 */
#include "screens/FinishStepScreen.h"

#include "mermaid/EndingSceneController.h"
#include "game/LevelManager.h"
#include "platform/content/Reflect.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

namespace tt {

void FinishStepScreen::Reflect(Fields<FinishStepScreen>& f) {
    f.Field("tapHold", &FinishStepScreen::tapHold).Field("tailCalculated", &FinishStepScreen::tailCalculated);
}

void FinishStepScreen::Awake() { RegisterLatest(Instance, this); }

void FinishStepScreen::Start() { StartRoutine(TapTimeout()); }

void FinishStepScreen::Update() {
    if (Input::GetPointerDown() && !tailCalculated) ProceedToCalculation();
}

Routine FinishStepScreen::TapTimeout() {
    // A tap does not cancel this wait; the routine still wakes after it, which is why the flag is
    // tested again.
    co_await WaitSeconds{kTapTimeoutSeconds};
    if (!tailCalculated) ProceedToCalculation();
}

void FinishStepScreen::ProceedToCalculation() {
    tailCalculated = true;
    if (GameObject* prompt = tapHold.Get()) prompt->SetActive(false);
    if (EndingSceneController* steps = EndingSceneController::Instance.Get()) {
        steps->Activate();
        steps->TurnOffLights();
    }
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->LevelFinishStepTailCalculation();
}

}  // namespace tt
