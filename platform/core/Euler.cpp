#include "platform/core/Euler.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace tt {

namespace {
// The turn about one axis. For a zero angle it is the identity glm::angleAxis gives, bit for bit
// (cos 0 = 1; sin of +0 or -0 is that same zero, the half angle), without computing a sine and
// a cosine: most rotations turn about one axis only.
glm::quat AxisTurn(float radians, const glm::vec3& axis) {
    const float half = radians * 0.5f;
    return radians == 0.0f ? glm::quat(1.0f, axis * half) : glm::angleAxis(radians, axis);
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    return AxisTurn(r.y, glm::vec3(0, 1, 0)) * AxisTurn(r.x, glm::vec3(1, 0, 0)) * AxisTurn(r.z, glm::vec3(0, 0, 1));
}

namespace {
float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 359.9995f) w = 0.0f;
    return w;
}
}  // namespace

glm::vec3 EulerFromQuat(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(q);  // m[col][row]
    float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace tt
