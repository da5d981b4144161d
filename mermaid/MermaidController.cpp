// The mermaid's moments: they run her concerns (path, tail, steering) in the order a frame needs.
#include "mermaid/MermaidController.h"

#include "mermaid/EndingSceneController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace tt {

// The steering reads the touch axis of the input layer; tests put their own in its place.
std::function<float()> MermaidController::ReadTouchAxis = [] { return Input::GetAxis("Mouse X"); };

// The quoted names are keys of their own, apart from the member names: "bubblesPartiles" fills
// bubbleParticles, so renaming a member leaves its key as it was.
void MermaidController::Reflect(Fields<MermaidController>& f) {
    // Speeds she must swim at (a net may stop her: obstacleSpeed may be 0).
    f.Field("speed", &MermaidController::speed, Positive(PathFollower::kMaxSpeed))
        .Field("xSpeed", &MermaidController::xSpeed, Positive(PathFollower::kMaxSpeed))
        .Field("xOffsetLimit", &MermaidController::xOffsetLimit)
        .Field("rushSpeed", &MermaidController::rushSpeed, Positive(PathFollower::kMaxSpeed))
        .Field("obstacleSpeed", &MermaidController::obstacleSpeed, Between(0, PathFollower::kMaxSpeed))
        .Field("tailStartLength", &MermaidController::tailStartLength)
        .Field("mermaidModel", &MermaidController::mermaidModel)
        .Field("tailCountPos", &MermaidController::tailCountPos)
        .Field("FinishTarget", &MermaidController::FinishTarget)
        .Field("bubblesPartiles", &MermaidController::bubbleParticles)
        .Field("armsRig", &MermaidController::armsRig)
        // Run state, authored by nobody but shown in state dumps.
        .Field("xMovement", &MermaidController::xMovement)
        .Field("isActive", &MermaidController::isActive)
        .Field("isSwerving", &MermaidController::isSwerving)
        .Field("isRushMode", &MermaidController::isRushMode)
        .Field("isDead", &MermaidController::isDead)
        .Field("hasLastJumped", &MermaidController::hasLastJumped)
        .Field("pushPower", &MermaidController::pushPower)
        .Field("finalTailLength", &MermaidController::finalTailLength)
        .Field("pathProgress", &MermaidController::pathProgress);
}

void MermaidController::Awake() { RegisterLatest(Instance, this); }

// The order matters. The component handles come first because the tail, speed and path calls work
// through them, and TakePath must place her at the path's start before MeasureFromStart takes that
// position as zero progress.
void MermaidController::Start() {
    tailAnimator = GetComponentInChildren<TailChainAnimator>();
    pathFollower = GetComponent<PathFollower>();
    _animation = mermaidModel ? mermaidModel->GetComponent<AnimationPlayer>() : nullptr;
    if (!tailAnimator) Log::Error("MermaidController: no TailChainAnimator under " + gameObject()->Path());
    if (!pathFollower) Log::Error("MermaidController: no PathFollower on " + gameObject()->Path());

    TakePath();
    if (EndingSceneController* ending = EndingSceneController::Instance.Get()) endingSittingPosition = ending->sittingPoint;
    ChangeTailLength(tailStartLength, false);
    rigBuilder = GetComponent<RigBuilder>();
    ChangeSpeed(speed);
    UpdatePushPower();
    // She waits here with following and steering off until the run enters Swimming.
    SetActive(false);
    MeasureFromStart();
    ListenToRun();
}

// The callbacks hold a handle instead of a bare this, so an event that arrives after she is
// destroyed finds null and does nothing.
void MermaidController::ListenToRun() {
    Handle<MermaidController> self(this);
    run_.On(&Run::PhaseChanged, [self](RunPhase now, RunPhase) {
        MermaidController* m = self.Get();
        if (!m) return;
        // Seated has to come before Measuring: HasArrived stores finalTailLength, and the
        // unrolling takes both its end length and its duration from it. A length of 1.0 unrolls
        // from 0.4 to 1.7 in 0.8 seconds.
        switch (now) {
        case RunPhase::Swimming: m->SetActive(true); break;
        case RunPhase::LastJump: m->LastJump(); break;
        case RunPhase::Seated: m->HasArrived(); break;
        case RunPhase::Measuring: m->FinishStepTailAnimation(); break;
        default: break;
        }
    });
    run_.On(&Run::RushModeChanged, [self](bool on) {
        if (self) self->RushMode(on);
    });
    // With the default speed of 18 a stretch runs at 18 * 1.6 = 28.8 and its end restores 18.
    run_.On(&Run::SpeedStretch, [self](bool on) {
        if (!self) return;
        if (on)
            self->Accelerate();
        else
            self->Decelerate();
    });
    run_.On(&Run::CameraTurned, [self] {
        if (self) self->EndingAnimation();
    });
}

void MermaidController::Update() {
    MeasureProgress();
    // She is still active during the last jump, so isActive alone would not stop the reports to
    // the run; hasLastJumped freezes the reported value from the take-off on.
    if (!hasLastJumped && isActive)
        if (Run* run = LevelManager::CurrentRun()) run->SetProgress(pathProgress);
    // An axis reading of 0.4 becomes 0.6. The input is zeroed while steering is off, so no old
    // value is left for Steer, and an empty ReadTouchAxis is not called.
    xMovement = isSwerving && ReadTouchAxis ? ReadTouchAxis() * kTouchAxisGain : 0.0f;
}

// Steer uses the xMovement that Update stored last, so several physics steps within one frame each
// apply the same input.
void MermaidController::FixedUpdate() { Steer(); }

}  // namespace tt
