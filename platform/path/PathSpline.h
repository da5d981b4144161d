// PathSpline: the level's path as a component. A smooth centripetal Catmull-Rom curve through
// control points (passing through every one), measured by arc length so that a follower moves
// at a steady speed in units per second. Control points are authored in the object's local
// space ("points"), or, when that list is empty, are the object's children in sibling order.
// The curve follows the object: moving the path or a control point rebuilds it on next use.
// Path events (PathEvent) mark places that call operations when a PathFollower passes them.
// Depends on: core, content (Reflect), SplineCurve, PathEvent.
#pragma once
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/path/PathEvent.h"
#include "platform/path/SplineCurve.h"

namespace tt {

class PathSpline : public Component {
public:
    std::vector<glm::vec3> points;  // control points in local space; empty: the children are the points
    std::vector<PathEvent> events;  // places along the path that call operations when passed

    // Authored coordinates stay within this many units of the origin: far past any level, and
    // small enough that lengths along the path keep float's precision.
    static constexpr double kCoordinateLimit = 1e5;

    static void Reflect(Fields<PathSpline>& f) {
        f.Field("points", &PathSpline::points, Between(-kCoordinateLimit, kCoordinateLimit))
            .Field("events", &PathSpline::events);
    }

    size_t ControlPointCount() const;
    // World position of control point `index` (clamped to the last one).
    glm::vec3 ControlPoint(size_t index) const;

    float Length() const;
    // Position, tangent and frame at `distance` units from the start, clamped to the path.
    PathSample SampleAt(float distance) const;
    glm::vec3 PositionAt(float distance) const { return SampleAt(distance).position; }
    glm::vec3 TangentAt(float distance) const { return SampleAt(distance).tangent; }
    // The distance of a fraction 0..1 of the length.
    float DistanceAt(float fraction) const;

    // An event with its place resolved to a distance.
    struct PlacedEvent {
        float distance;    // units from the start
        size_t index;      // position in `events`
    };
    // The events ordered by distance; authored order breaks ties.
    std::vector<PlacedEvent> EventsInOrder() const;

private:
    // Rebuilds the curve when the object moved or the control points changed since the last build.
    void Refresh() const;
    void LocalPoints(std::vector<glm::vec3>& out) const;

    mutable SplineCurve curve_;                    // the curve in world space
    mutable std::vector<glm::vec3> builtPoints_;   // local control points the curve was built from
    mutable std::vector<glm::vec3> scratch_;       // reused to read the current control points
    mutable glm::mat4 builtMatrix_{0.0f};          // the object's world matrix at the last build
    mutable bool built_ = false;                   // the curve has been built at least once
};

}  // namespace tt
