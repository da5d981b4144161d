/*
 * Moves hazards in two ways: Start launches looping tweens that then run by themselves, and Update
 * adds a constant spin scaled by frame time. The type field picks the branch in both, while
 * isMoving adds its slide on top of either.
 */
#include "obstacles/ObstacleController.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Euler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace tt {

namespace {
// Turns `object` about its own axes by the given Euler degrees.
void TurnLocally(GameObject& object, const glm::vec3& degrees) {
    // The turn stands on the right of the product, so it acts in the object's own axes; on the
    // left it would act in the parent's.
    object.SetLocalRotation(object.localRotation() * QuatFromEuler(degrees));
}
}  // namespace

void ObstacleController::Reflect(Fields<ObstacleController>& f) {
    f.Field("obstacleType", &ObstacleController::type)
        .Field("isMoving", &ObstacleController::isMoving)
        .Field("movingEndValue", &ObstacleController::movingEndValue)
        .Field("movingDuration", &ObstacleController::movingDuration)
        .Field("rotateFrom", &ObstacleController::rotateFrom)
        .Field("rotateTo", &ObstacleController::rotateTo)
        .Field("tweenDuration", &ObstacleController::tweenDuration)
        .Field("EaseType", &ObstacleController::EaseType)
        .Field("graplingHook", &ObstacleController::graplingHook);
}

void ObstacleController::Start() {
    GameObject* self = gameObject();
    // The end value is an offset from the starting place: from x = 2 with an offset of 3, the
    // slide runs between 2 and 5.
    if (isMoving)
        Tween::LocalMove(self, self->localPosition() + movingEndValue, movingDuration).SetLoops(-1, LoopType::Yoyo);

    if (type == ObstacleType::Hook) {
        // rotateFrom is an absolute orientation: the hook jumps there and swings to rotateTo and back.
        Tween::Rotate(self, rotateTo, tweenDuration, RotateMode::Fast)
            .From(rotateFrom)
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(EaseType);
    } else if (type == ObstacleType::Shark) {
        // The callback keeps a handle, so a shark that has been destroyed reads as null there.
        Handle<GameObject> owner(self);
        Tween::Move(self, self->position() + movingEndValue, movingDuration)
            .SetLoops(-1, LoopType::Yoyo)
            .OnStepComplete([owner] {
                // At each end of the patrol the body turns about; the turns add up.
                GameObject* shark = owner.Get();
                if (!shark || shark->childCount() == 0) return;
                // Only the first child turns, by a relative half turn: 180 degrees, then 360, so
                // it faces along each new leg.
                Tween::Rotate(shark->GetChild(0), glm::vec3(0.0f, 180.0f, 0.0f), kSharkTurnSeconds).SetRelative();
            });
    }
}

void ObstacleController::Update() {
    const float degrees = kSpinDegreesPerSecond * Time::deltaTime;
    if (type == ObstacleType::Hook) {
        // The spin goes to the hook part because the swing tween already writes the root's
        // rotation.
        if (GameObject* hook = graplingHook.Get()) TurnLocally(*hook, glm::vec3(0.0f, degrees, 0.0f));
    } else if (type == ObstacleType::Buzzsaw) {
        TurnLocally(*gameObject(), glm::vec3(0.0f, 0.0f, degrees));
    }
}

}  // namespace tt
