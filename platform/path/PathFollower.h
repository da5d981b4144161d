// PathFollower: carries its object along a PathSpline at `speed` units per second while it is
// enabled and `follow` is set, facing along the path, shifted across it by `motionOffset`
// (x to the path's right, y up, in the path's frame at the current point). It stops at the
// path's end and calls the path's events as it passes them, each once, in order.
//   follower->SetPath(path); follower->SetStartPosition(0);
//   follower->speed = 18; follower->follow = true; follower->SetEnabled(true);
//   follower->motionOffset.x += step;   // steering
// Depends on: core, content (Reflect, Operations), PathSpline.
#pragma once
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/path/PathSpline.h"

namespace tt {

class PathFollower : public Component {
public:
    Handle<PathSpline> path;          // the path to follow; set in content or with SetPath
    float startPosition = 0.0f;       // where following begins, as a fraction 0..1 of the path
    float speed = 10.0f;              // follow speed, units per second along the path
    bool follow = true;               // moving along the path (the component's enabled flag gates it too)
    glm::vec2 motionOffset{0.0f};     // offset across the path: x to its right, y up

    static constexpr double kMaxSpeed = 1000.0;  // units per second; an authored speed must move her

    static void Reflect(Fields<PathFollower>& f) {
        f.Field("path", &PathFollower::path)
            .Field("startPosition", &PathFollower::startPosition)
            .Field("speed", &PathFollower::speed, Positive(kMaxSpeed))
            .Field("follow", &PathFollower::follow)
            .Field("motionOffset", &PathFollower::motionOffset);
    }

    // Assigns the path and goes back to the start position on it.
    void SetPath(PathSpline* newPath);
    // Sets the start position (fraction 0..1) and moves the travelled distance there. Events
    // before that place count as passed; one exactly there fires on the next move.
    void SetStartPosition(float fraction);

    float distance() const { return distance_; }  // units travelled from the path's start
    float fraction() const;                       // distance as a part 0..1 of the path's length
    bool reachedEnd() const;                      // at the path's end (following has stopped there)
    // Puts the object at the current place on the path with the current offset and heading.
    void Place();

    void Start() override;
    void Update() override;

private:
    void Restart();
    void FirePassedEvents(float to);

    float distance_ = 0.0f;          // units travelled from the start of the path
    float eventMark_ = -1.0f;        // events at distances above this have not fired yet
    Handle<PathSpline> restartedOn_;   // the path the distance belongs to; another one restarts
    unsigned restarts_ = 0;          // counts restarts, so an event that restarts stops the rest
};

}  // namespace tt
