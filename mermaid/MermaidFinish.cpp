// The mermaid's finish: the last jump onto the rock, the seat, and the unrolling of her tail
// down the finish steps that decides the run.
#include "game/LevelManager.h"
#include "mermaid/MermaidController.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace tt {

namespace {
constexpr float kLastJumpSpeedFactor = 2.2f;     // of `speed`, for the take-off
constexpr float kSeatedTailCap = 0.8f;           // the longest tail she sits with while waiting
constexpr float kUnrollStartLength = 0.4f;       // every measured tail starts from here
constexpr float kUnrollLengthFactor = 1.7f;      // of the length brought to the finish
constexpr float kUnrollSecondsPerLength = 0.8f;  // a longer tail takes longer to unroll
constexpr float kResultDelaySeconds = 2.0f;      // after the unrolling, before the result
const glm::vec3 kSeatedModelPosition{0.0f, -3.0f, 0.0f};  // the model's local place on the rock
}  // namespace

void MermaidController::LastJump() {
    hasLastJumped = true;
    isSwerving = false;
    ChangeSpeed(speed * kLastJumpSpeedFactor);
    if (PathFollower* follower = pathFollower.Get()) follower->motionOffset = glm::vec2(0.0f);
    if (GameObject* bubbles = bubbleParticles.Get()) bubbles->SetActive(false);
}

void MermaidController::HasArrived() {
    TailChainAnimator* tail = tailAnimator.Get();
    finalTailLength = tail ? tail->LengthMultiplier() : 0.0f;
    if (GameObject* model = mermaidModel.Get()) {
        model->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Tween::LocalMove(model, kSeatedModelPosition, 1.0f);
    }
    if (GameObject* seat = endingSittingPosition.Get()) gameObject()->SetPosition(seat->position());
    if (AnimationPlayer* player = _animation.Get()) player->CrossFadeQueued("SitOnRockIdle", 0.1f, QueueMode::PlayNow);
    if (tail) {
        tail->reactionSpeed = 1.0f;
        tail->animatePhysics = false;
    }
    if (PathFollower* follower = pathFollower.Get()) follower->motionOffset = glm::vec2(0.0f);
    SetActive(false);
    // Straight on the tail, not through ChangeTailLength: the score keeps the length she brought.
    if (tail && tail->LengthMultiplier() > kSeatedTailCap) tail->SetLengthMultiplier(kSeatedTailCap);
}

void MermaidController::EndingAnimation() {
    if (AnimationPlayer* player = _animation.Get()) player->CrossFadeQueued("SitOnRockIdle", 0.0f);
}

void MermaidController::FinishStepTailAnimation() {
    if (GameObject* model = mermaidModel.Get())
        for (MeshRenderer* renderer : model->GetComponentsInChildren<MeshRenderer>(true))
            if (renderer->skinned) renderer->updateWhenOffscreen = true;
    TailChainAnimator* tail = tailAnimator.Get();

    Handle<MermaidController> self(this);
    Handle<TailChainAnimator> animated(tail);
    Tween::Value(gameObject(), kUnrollStartLength, finalTailLength * kUnrollLengthFactor,
                 finalTailLength * kUnrollSecondsPerLength,
                 [animated](float len) {
                     if (TailChainAnimator* t = animated.Get()) t->SetLengthMultiplier(len);
                 })
        .OnComplete([self] {
            if (MermaidController* mermaid = self.Get())
                mermaid->Invoke([self] { self->TailFinishedCalculation(); }, kResultDelaySeconds);
        });
}

void MermaidController::TailFinishedCalculation() {
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->DecideResult();
}

}  // namespace tt
