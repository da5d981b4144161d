/*
 * Keeps a world-space curve built from control points and answers length and sample queries from
 * it. The points are the authored list or, when that is empty, the children's local positions.
 * Queries call Refresh first, so edited points or a moved object need no separate update call.
 */
#include "platform/path/PathSpline.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace tt {

void PathSpline::LocalPoints(std::vector<glm::vec3>& out) const {
    out.clear();
    if (!points.empty()) {
        out = points;
        return;
    }
    const GameObject* o = gameObject();
    for (size_t i = 0; i < o->childCount(); ++i) out.push_back(o->GetChild(i)->localPosition());
}

void PathSpline::Refresh() const {
    const glm::mat4& m = gameObject()->localToWorld();
    LocalPoints(scratch_);
    // Compares exactly, so any change in the matrix or points rebuilds. The built_ flag forces the
    // first build even if the values already match.
    if (built_ && m == builtMatrix_ && scratch_ == builtPoints_) return;
    builtPoints_ = scratch_;
    builtMatrix_ = m;
    built_ = true;
    std::vector<glm::vec3> world;
    world.reserve(builtPoints_.size());
    for (const auto& p : builtPoints_) world.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
    curve_.Build(world, glm::vec3(m[1]));
}

size_t PathSpline::ControlPointCount() const {
    return points.empty() ? gameObject()->childCount() : points.size();
}

glm::vec3 PathSpline::ControlPoint(size_t index) const {
    size_t count = ControlPointCount();
    if (count == 0) return gameObject()->position();
    // An index past the end gives the last point; count - 1 would wrap around if zero had not
    // returned above.
    index = std::min(index, count - 1);
    glm::vec3 local = points.empty() ? gameObject()->GetChild(index)->localPosition() : points[index];
    return gameObject()->TransformPoint(local);
}

float PathSpline::Length() const {
    Refresh();
    return curve_.Length();
}

PathSample PathSpline::SampleAt(float distance) const {
    Refresh();
    if (curve_.Empty()) {
        PathSample s;
        s.position = gameObject()->position();
        return s;
    }
    return curve_.SampleAt(distance);
}

float PathSpline::DistanceAt(float fraction) const { return std::clamp(fraction, 0.0f, 1.0f) * Length(); }

std::vector<PathSpline::PlacedEvent> PathSpline::EventsInOrder() const {
    float length = Length();
    std::vector<PlacedEvent> out;
    out.reserve(events.size());
    // On a path of length 400, an event at 412 is pulled back to 400, so it can still fire on
    // arrival.
    for (size_t i = 0; i < events.size(); ++i) out.push_back({std::clamp(events[i].DistanceOn(length), 0.0f, length), i});
    // A stable sort keeps events at the same distance in their authored order.
    std::stable_sort(out.begin(), out.end(), [](const PlacedEvent& a, const PlacedEvent& b) { return a.distance < b.distance; });
    return out;
}

}  // namespace tt
