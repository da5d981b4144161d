// TwoBoneIK: the analytic solver that turns a two-bone limb (upper, middle, end: shoulder,
// elbow, hand) so the end reaches a target. The elbow angle comes from the triangle's sides,
// then the limb swings onto the target, then it twists about the shoulder-target line so the
// middle joint points toward an optional hint. Targets out of reach leave the limb straight and
// pointing at them. The end keeps its local rotation and follows the middle bone.
// Depends on: core (GameObject), PoseMath.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tt {

class GameObject;

// World rotations of the upper and middle bones that put the end on `target`.
struct TwoBoneSolution {
    glm::quat upper{1.0f, 0.0f, 0.0f, 0.0f};  // new world rotation of the upper bone
    glm::quat middle{1.0f, 0.0f, 0.0f, 0.0f}; // new world rotation of the middle bone
    bool valid = false;                       // false for a limb with a bone of no length
};

// `hint` may be null. The middle and end must be descendants of the upper bone.
TwoBoneSolution SolveTwoBoneIK(const GameObject& upper, const GameObject& middle, const GameObject& end,
                               const glm::vec3& target, const glm::vec3* hint);

// Blends the limb from its current pose toward the solution by `weight` (0..1) and writes it.
void ApplyTwoBoneIK(GameObject& upper, GameObject& middle, const TwoBoneSolution& solution, float weight);

}  // namespace tt
