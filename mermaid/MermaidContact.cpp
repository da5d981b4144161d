// The mermaid's contact with what stands on the path: hazards cut her tail, obstacles with
// health are pushed through at a cost of tail, rush mode smashes both, and death when the tail
// runs out.
#include "game/LevelManager.h"
#include "mermaid/MermaidController.h"
#include "obstacles/ObstacleController.h"
#include "obstacles/ObstacleWithHealth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace tt {

namespace {
constexpr const char* kHazardTag = "Obstacle";
constexpr const char* kObstacleWithHealthTag = "ObstacleWithHealth";
constexpr float kHazardTailLeft = 0.3f;  // what a hazard hit leaves of a longer tail
constexpr float kArmsSeconds = 0.3f;     // how long the arms take to rise or fall

// The obstacle a touched collider belongs to (on its object or above it). Once destroyed it
// takes no more pushes: a net with several colliders, or a second physics step in the frame,
// must not wear it down, charge the tail or break it again.
ObstacleWithHealth* LiveObstacleOf(const Contact& contact) {
    ObstacleWithHealth* obstacle =
        contact.otherObject ? contact.otherObject->GetComponentInParent<ObstacleWithHealth>() : nullptr;
    return obstacle && !obstacle->isDestroyed() ? obstacle : nullptr;
}

// A stronger obstacle is pushed faster, so the push takes about as long but costs its share.
float PushSpeedFor(float health) {
    if (health <= 10.0f) return 2.0f;
    if (health <= 30.0f) return 3.0f;
    if (health <= 50.0f) return 4.0f;
    if (health <= 100.0f) return 6.0f;
    return 7.0f;
}

// The whole hazard whose collider was touched: the object its motion belongs to, or the
// touched object itself when it has none.
GameObject* HazardOf(GameObject& touched) {
    ObstacleController* controller = touched.GetComponentInParent<ObstacleController>();
    return controller ? controller->gameObject() : &touched;
}
}  // namespace

void MermaidController::OnContactBegin(const Contact& contact) {
    if (isDead) return;
    if (contact.otherTag == kObstacleWithHealthTag) {
        ObstacleWithHealth* obstacle = LiveObstacleOf(contact);
        if (!obstacle) return;
        if (isRushMode) {
            obstacle->DestroyMe();
            return;
        }
        HandsOnObstacle(true);
        pushSpeed = PushSpeedFor(obstacle->health);
        ChangeSpeed(obstacleSpeed);
    } else if (contact.otherTag == kHazardTag) {
        if (!contact.otherObject) return;
        if (isRushMode) {
            scene().Destroy(HazardOf(*contact.otherObject));
            return;
        }
        if (Run* run = LevelManager::CurrentRun()) run->HitHazard();
        Tween::ShakeScale(mermaidModel.Get(), 0.8f, 1.2f, 20, 90.0f, true);
        const TailChainAnimator* tail = tailAnimator.Get();
        const bool survives = tail && tail->LengthMultiplier() > kHazardTailLeft;
        ChangeTailLength(survives ? kHazardTailLeft : 0.0f, false);
    }
}

// Each step of pushing wears the obstacle down and the tail with it, both in proportion to
// pushSpeed, so a whole push costs a tenth of the obstacle's health whatever the strength.
void MermaidController::OnContactStay(const Contact& contact) {
    if (contact.otherTag != kObstacleWithHealthTag || isRushMode || !isActive) return;
    ObstacleWithHealth* obstacle = LiveObstacleOf(contact);
    if (!obstacle) return;
    const float step = Time::fixedDeltaTime;
    obstacle->ReduceHealth(pushPower * pushSpeed * step);
    ChangeTailLength(step * pushSpeed * pushTailShortening * pushPower / initialPushPower, true);
    if (obstacle->health <= 0.0f) {
        ChangeSpeed(speed);
        obstacle->DestroyMe();
        HandsOnObstacle(false);
    } else {
        HandsOnObstacle(true);
        ChangeSpeed(obstacleSpeed);
    }
}

// Also reached when the obstacle is gone (destroyed after a push or a rush-mode smash). In rush
// mode she keeps her rush speed: the end of a touch must not slow a rush.
void MermaidController::OnContactEnd(const Contact& contact) {
    if (contact.otherTag != kObstacleWithHealthTag) return;
    if (!isRushMode) ChangeSpeed(speed);
    HandsOnObstacle(false);
}

void MermaidController::HandsOnObstacle(bool _isActive) {
    RigBuilder* builder = rigBuilder.Get();
    ArmRig* rig = armsRig.Get();
    if (!builder || !rig) return;
    Handle<ArmRig> arms(rig);
    auto setWeight = [arms](float weight) {
        if (ArmRig* r = arms.Get()) r->weight = weight;
    };
    if (_isActive) {
        builder->SetEnabled(true);
        // Asked for on every step of a push; only a rig still fully down starts rising.
        if (rig->weight != 0.0f) return;
        Tween::Value(rig->gameObject(), rig->weight, 1.0f, kArmsSeconds, setWeight);
    } else {
        Handle<RigBuilder> builderHandle(builder);
        Tween::Value(rig->gameObject(), rig->weight, 0.0f, kArmsSeconds, setWeight).OnComplete([builderHandle, setWeight] {
            if (RigBuilder* b = builderHandle.Get()) b->SetEnabled(false);
            setWeight(0.0f);
        });
    }
}

void MermaidController::Dead() {
    isDead = true;
    SetActive(false);
    if (AnimationPlayer* player = _animation.Get()) player->Play("Swim death");
    // She drifts away while the lose screen comes up.
    Tween::Move(gameObject(), glm::vec3(6.0f, 0.0f, -6.0f), 10.0f).SetRelative();
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->LevelFailed();
}

}  // namespace tt
