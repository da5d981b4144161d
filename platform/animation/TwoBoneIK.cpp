/*
 * Computes world rotations for a two-bone limb without touching the bones, and blends them in
 * through a separate call. The solver bends the middle joint, swings the limb about the upper
 * joint, then twists it about the target line; each step starts from the pose the previous one
 * leaves.
 */
#include "platform/animation/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/PoseMath.h"
#include "platform/core/GameObject.h"

namespace tt {
namespace {
constexpr float kEpsilon = 1e-5f;

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    // Rounding can push the dot product of unit vectors just past 1, where acos gives NaN.
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

// Any unit vector perpendicular to `v`.
glm::vec3 Perpendicular(const glm::vec3& v) {
    glm::vec3 c = glm::cross(v, glm::vec3(0, 1, 0));
    // A vector along y has no usable cross product with y, so x takes over.
    if (glm::dot(c, c) < kEpsilon) c = glm::cross(v, glm::vec3(1, 0, 0));
    return glm::normalize(c);
}
}  // namespace

TwoBoneSolution SolveTwoBoneIK(const GameObject& upper, const GameObject& middle, const GameObject& end,
                               const glm::vec3& target, const glm::vec3* hint) {
    TwoBoneSolution out;
    const glm::vec3 s = upper.position(), e = middle.position(), h = end.position();
    const float a = glm::length(e - s), b = glm::length(h - e);
    if (a < kEpsilon || b < kEpsilon) return out;

    // 1. Bend the middle joint so the limb spans the distance to the target.
    const glm::vec3 toTarget = target - s;
    // Keeps the three sides a real triangle: bones of 3 and 4 allow a reach between just over 1
    // and just under 7.
    const float reach = std::clamp(glm::length(toTarget), std::abs(a - b) + kEpsilon, a + b - kEpsilon);
    const float current = AngleBetween(s - e, h - e);
    // Law of cosines: sides 3 and 4 with reach 5 give acos(0), a right angle at the middle joint.
    const float wanted = std::acos(std::clamp((a * a + b * b - reach * reach) / (2 * a * b), -1.0f, 1.0f));
    glm::vec3 axis = glm::cross(s - e, h - e);
    if (glm::dot(axis, axis) < kEpsilon * kEpsilon) {
        // A straight limb has no bend plane of its own: take the hint's, or any.
        glm::vec3 fromHint = hint ? glm::cross(s - e, *hint - e) : glm::vec3(0.0f);
        axis = glm::dot(fromHint, fromHint) > kEpsilon * kEpsilon ? glm::normalize(fromHint) : Perpendicular(e - s);
    } else {
        axis = glm::normalize(axis);
    }
    // Only the difference from the current angle is applied; about this axis a positive angle
    // opens the joint.
    const glm::quat bend = glm::angleAxis(wanted - current, axis);
    const glm::vec3 bentEnd = e + bend * (h - e);

    // 2. Swing the whole limb about the upper joint onto the target.
    glm::quat swing(1, 0, 0, 0);
    if (glm::length(toTarget) > kEpsilon && glm::length(bentEnd - s) > kEpsilon)
        swing = FromToRotation(glm::normalize(bentEnd - s), glm::normalize(toTarget));

    // 3. Twist about the upper-target line so the middle joint faces the hint.
    glm::quat twist(1, 0, 0, 0);
    if (hint && glm::length(toTarget) > kEpsilon) {
        glm::vec3 u = glm::normalize(toTarget);
        glm::vec3 elbow = swing * (e - s);
        glm::vec3 toHint = *hint - s;
        // Dropping the parts along the line leaves two vectors in the plane across it, so atan2
        // gives the signed twist.
        elbow -= u * glm::dot(elbow, u);
        toHint -= u * glm::dot(toHint, u);
        if (glm::length(elbow) > kEpsilon && glm::length(toHint) > kEpsilon) {
            float angle = std::atan2(glm::dot(u, glm::cross(elbow, toHint)), glm::dot(elbow, toHint));
            twist = glm::angleAxis(angle, u);
        }
    }

    const glm::quat turn = twist * swing;
    out.upper = glm::normalize(turn * upper.rotation());
    // The bend acts first and on the middle bone alone; swing and twist then carry both bones.
    out.middle = glm::normalize(turn * bend * middle.rotation());
    out.valid = true;
    return out;
}

void ApplyTwoBoneIK(GameObject& upper, GameObject& middle, const TwoBoneSolution& solution, float weight) {
    if (!solution.valid || weight <= 0.0f) return;
    weight = std::min(weight, 1.0f);
    // Blended before the upper bone is written, since turning the parent also changes the middle's
    // world rotation.
    glm::quat middleWorld = glm::slerp(middle.rotation(), solution.middle, weight);
    upper.SetRotation(glm::slerp(upper.rotation(), solution.upper, weight));
    middle.SetRotation(middleWorld);
}

}  // namespace tt
