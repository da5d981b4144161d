// The mermaid's movement: taking the level's path, switching following on and off, the follow
// speed of each situation, the progress measure and the sideways steering.
#include <algorithm>

#include <glm/geometric.hpp>

#include "game/LevelPrefab.h"
#include "mermaid/MermaidController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "progress/SaveSystem.h"

namespace tt {

void MermaidController::SetActive(bool _isActive) {
    isActive = _isActive;
    if (PathFollower* follower = pathFollower.Get()) {
        follower->SetEnabled(_isActive);
        follower->follow = _isActive;
    }
    isSwerving = _isActive;
}

void MermaidController::ChangeSpeed(float _newSpeed) {
    if (PathFollower* follower = pathFollower.Get()) follower->speed = _newSpeed;
}

void MermaidController::UpdatePushPower() {
    pushPower = initialPushPower + static_cast<float>(SaveSystem::GetStrengthLvl()) * 0.3f;
}

void MermaidController::Accelerate() {
    if (!isRushMode) ChangeSpeed(speed * 1.6f);
}

void MermaidController::Decelerate() {
    if (!isRushMode) ChangeSpeed(speed);
}

// The level root's path goes to the follower, and she stands at its first control point.
void MermaidController::TakePath() {
    LevelPrefab* level = LevelPrefab::Instance.Get();
    pathSpline = level ? level->pathSpline.Get() : nullptr;
    if (!pathSpline) {
        Log::Error("MermaidController: the scene has no level path to swim along");
        return;
    }
    if (PathFollower* follower = pathFollower.Get()) {
        follower->SetPath(pathSpline.Get());
        follower->SetStartPosition(0.0f);
    }
    if (pathSpline->ControlPointCount() > 0) gameObject()->SetPosition(pathSpline->ControlPoint(0));
}

// The end point is the second-to-last control point. A path too short to have one distinct from
// the start leaves the length 0, which the progress measure reads as no progress.
void MermaidController::MeasureFromStart() {
    glm::vec3 start = gameObject()->position();
    PathSpline* path = pathSpline.Get();
    size_t count = path ? path->ControlPointCount() : 0;
    splineEndPosition = count >= 2 ? path->ControlPoint(count - 2) : start;
    splineLength = glm::distance(start, splineEndPosition);
}

// A straight-line measure toward the end point; where the path first leads away from it the
// progress dips below 0.
void MermaidController::MeasureProgress() {
    pathProgress = splineLength > 0.0f
                       ? 1.0f - glm::distance(gameObject()->position(), splineEndPosition) / splineLength
                       : 0.0f;
}

// Moves the follower's sideways offset toward this frame's input, never aiming past the limits.
// Without input the offset stays where it is: nothing recentres her.
void MermaidController::Steer() {
    PathFollower* follower = pathFollower.Get();
    if (!follower) return;
    const glm::vec2 current = follower->motionOffset;
    const float left = xOffsetLimit.x;
    const float right = xOffsetLimit.y;
    const bool moveRight = current.x <= right && xMovement > 0.0f;
    const bool moveLeft = !moveRight && current.x >= left && xMovement < 0.0f;
    if (!moveRight && !moveLeft) return;

    float step = xMovement;
    if (current.x + step > right)
        step = right - current.x;
    else if (current.x + step < left)
        step = left - current.x;
    const glm::vec2 target(current.x + step, current.y);
    const float t = std::clamp(xSpeed * Time::fixedDeltaTime, 0.0f, 1.0f);
    follower->motionOffset = current + (target - current) * t;
}

}  // namespace tt
