// PoseMath: the small rotation helpers the animation layer shares (Euler degrees come from
// core's Euler.h, the transform's convention): the shortest rotation between two directions, and
// a weighted blend of local poses.
// Depends on: glm.
#pragma once
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Euler.h"

namespace tt {

// The shortest rotation that turns unit direction `from` onto unit direction `to`. Opposite
// directions turn half a circle about any axis perpendicular to `from`.
inline glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    float d = glm::dot(from, to);
    if (d >= 1.0f - 1e-7f) return glm::quat(1, 0, 0, 0);
    if (d <= -1.0f + 1e-7f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), from);
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(glm::vec3(0, 1, 0), from);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    glm::vec3 c = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

// A local transform a clip, a rig or a chain writes to a part.
struct LocalPose {
    glm::vec3 position{0.0f};               // local position
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // local rotation
    glm::vec3 scale{1.0f};                  // local scale
};

// Normalised weighted blend of rotations: each one is turned into the hemisphere of `reference`
// before it is summed, so a blend never takes the long way round.
inline void AccumulateRotation(glm::quat& sum, const glm::quat& q, float weight, const glm::quat& reference) {
    float sign = glm::dot(q, reference) < 0.0f ? -1.0f : 1.0f;
    sum.w += q.w * weight * sign;
    sum.x += q.x * weight * sign;
    sum.y += q.y * weight * sign;
    sum.z += q.z * weight * sign;
}

}  // namespace tt
