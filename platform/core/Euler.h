// Euler: rotations as Euler angles in degrees, applied about Z, then X, then Y — the one
// convention of transforms, content files, clips and tweens. Angles read back in [0, 360).
// Depends on: glm.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tt {

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);

}  // namespace tt
