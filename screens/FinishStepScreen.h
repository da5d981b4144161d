// FinishStepScreen: the short screen shown once the mermaid sits on the rock and the camera has
// turned to the staircase. It shows a tap prompt and waits for one tap, at most 6 s; then it
// starts the tail measurement exactly once: the finish steps take their labels and start
// measuring, their lights go out, and the run enters its measurement (the mermaid's tail
// unrolls down the steps).
// Only a press that begins while the screen is up counts: a finger already down when it
// appears, or held afterwards, does nothing more.
// Depends on: core, content, input; EndingSceneController by Instance; LevelManager (the run).
#pragma once
#include "platform/core/Component.h"

namespace tt {

template <class T> class Fields;

class FinishStepScreen : public Component {
public:
    static inline Handle<FinishStepScreen> Instance;  // the screen created last; empty once it is destroyed

    // Seconds without a tap after which the measurement starts by itself.
    static constexpr float kTapTimeoutSeconds = 6.0f;

    Handle<GameObject> tapHold;  // the tap prompt, hidden when the measurement starts
    bool tailCalculated = false; // the measurement has started; never goes back

    static void Reflect(Fields<FinishStepScreen>& f);
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ProceedToCalculation();
    Routine TapTimeout();
};

}  // namespace tt
