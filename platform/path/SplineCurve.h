// SplineCurve: a centripetal Catmull-Rom curve through a list of world points, with an
// arc-length table so that a distance along it maps to a point at steady speed, and a stable
// frame (right, up) that never rolls about the curve.
// Pure geometry: no scene, no components. PathSpline builds one from its control points.
// Depends on: glm.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace tt {

// One point of the curve with its frame; right, up and tangent are unit vectors.
struct PathSample {
    glm::vec3 position{0.0f};              // the point on the curve
    glm::vec3 tangent{0.0f, 0.0f, 1.0f};   // direction of travel
    glm::vec3 right{1.0f, 0.0f, 0.0f};     // across the curve, to the traveller's right
    glm::vec3 up{0.0f, 1.0f, 0.0f};        // across the curve, upward
};

class SplineCurve {
public:
    // Rebuilds the curve through `points`. `referenceUp` picks which way is up (the path
    // object's up); the frame leans with the curve's pitch but keeps that up as well as it can.
    void Build(const std::vector<glm::vec3>& points, const glm::vec3& referenceUp);

    float Length() const { return length_; }
    bool Empty() const { return stations_.empty(); }
    // The point at `distance` from the start, clamped to [0, Length()].
    PathSample SampleAt(float distance) const;

private:
    // One cubic Hermite piece between two control points (the Catmull-Rom segment).
    struct Segment {
        glm::vec3 p0, p1;  // end points: control points i and i+1
        glm::vec3 m0, m1;  // end tangents scaled to the unit parameter interval
        glm::vec3 Position(float u) const;
        glm::vec3 Derivative(float u) const;
    };
    // A row of the arc-length table: where on which segment a distance falls.
    struct Station {
        float distance;   // arc length from the curve's start
        uint32_t segment; // index into segments_
        float u;          // parameter on that segment, 0..1
        glm::vec3 right;  // the frame's right vector here, carried along without roll
    };

    std::vector<Segment> segments_;  // one per pair of consecutive control points
    std::vector<Station> stations_;  // increasing distance; the first is 0, the last Length()
    glm::vec3 up_{0.0f, 1.0f, 0.0f}; // the reference up the frame keeps
    float length_ = 0.0f;            // total arc length
};

}  // namespace tt
