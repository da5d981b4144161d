/*
 * Moves an object along a spline and calls the events it passes. Update advances the distance,
 * places the object and then fires events between the mark and the new distance. Restart sets
 * distance and mark together; a path assigned directly to the field is noticed by Start or Update.
 */
#include "platform/path/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace tt {

void PathFollower::SetPath(PathSpline* newPath) {
    path = newPath;
    Restart();
}

void PathFollower::SetStartPosition(float fraction) {
    startPosition = fraction;
    Restart();
}

void PathFollower::Restart() {
    PathSpline* p = path.Get();
    restartedOn_ = p;
    // Counted even when the path stays the same, so a restart from inside an event is still
    // noticed.
    ++restarts_;
    distance_ = p ? p->DistanceAt(startPosition) : 0.0f;
    // Just below the start, so an event placed exactly at the start fires on the first move.
    eventMark_ = std::nextafter(distance_, -1.0f);
}

float PathFollower::fraction() const {
    PathSpline* p = path.Get();
    float length = p ? p->Length() : 0.0f;
    return length > 0.0f ? distance_ / length : 0.0f;
}

bool PathFollower::reachedEnd() const {
    PathSpline* p = path.Get();
    return p && distance_ >= p->Length();
}

void PathFollower::Start() {
    // A path already set through SetPath has had its restart, so the distance is kept.
    if (restartedOn_ != path) Restart();
}

void PathFollower::Place() {
    PathSpline* p = path.Get();
    if (!p) return;
    PathSample s = p->SampleAt(distance_);
    gameObject()->SetPosition(s.position + s.right * motionOffset.x + s.up * motionOffset.y);
    gameObject()->SetRotation(glm::quat_cast(glm::mat3(s.right, s.up, s.tangent)));
}

void PathFollower::Update() {
    if (!follow) return;
    PathSpline* p = path.Get();
    if (!p) return;
    if (restartedOn_ != p) Restart();
    // At speed 18 a 0.02 s frame adds 0.36 units; the clamp holds the follower at the path's end.
    distance_ = std::clamp(distance_ + speed * Time::deltaTime, 0.0f, p->Length());
    // Placed before the events fire, so their operations find the object at its new position.
    Place();
    FirePassedEvents(distance_);
}

void PathFollower::FirePassedEvents(float to) {
    PathSpline* p = path.Get();
    if (!p || p->events.empty()) return;
    // Gathered first, copied: the operations may change the path's event list.
    std::vector<OperationRef> due;
    for (const auto& placed : p->EventsInOrder())
        if (placed.distance > eventMark_ && placed.distance <= to) due.push_back(p->events[placed.index].operation);
    // Moved before the calls, so a mark set by a restart inside an operation is not overwritten.
    // The maximum keeps backward movement from firing events again.
    eventMark_ = std::max(eventMark_, to);
    unsigned generation = restarts_;
    for (const auto& op : due) {
        op.Invoke(gameObject());
        // An event that sent the follower elsewhere ends this pass.
        if (restarts_ != generation || path.Get() != p) return;
    }
}

}  // namespace tt
