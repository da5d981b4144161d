/*
 * Builds a shake as a list of offsets from rest and reads it back by linear interpolation. The
 * constructor draws all the random directions at once, so At is repeatable and can be called for
 * times in any order. Each direction is reduced to the shaking axes before the next one is turned
 * from it.
 */
#include "platform/tween/Shake.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Random.h"

namespace tt {
namespace {

// A bound on the path's memory: an absurd duration or vibrato still makes a finite shake.
constexpr int kMaxLegs = 1000;

// A uniform height z with a uniform angle spreads the directions evenly over the sphere.
glm::vec3 RandomDirection() {
    float z = Random::Range(-1.0f, 1.0f);
    float angle = Random::Range(0.0f, glm::two_pi<float>());
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// Keeps only the axes that shake, so a one-axis shake still moves its full strength.
glm::vec3 OnShakingAxes(glm::vec3 dir, const glm::vec3& strength) {
    for (int i = 0; i < 3; ++i)
        if (strength[i] == 0.0f) dir[i] = 0.0f;
    float length = glm::length(dir);
    // If almost nothing is left on the shaking axes, the first of them is used instead of dividing
    // by a tiny length; with no shaking axis the result is zero.
    if (length > 1e-4f) return dir / length;
    for (int i = 0; i < 3; ++i)
        if (strength[i] != 0.0f) {
            glm::vec3 axis(0.0f);
            axis[i] = 1.0f;
            return axis;
        }
    return glm::vec3(0.0f);
}

// `back` turned by a random angle within `randomness` degrees about a random perpendicular axis.
glm::vec3 TurnAway(const glm::vec3& back, float randomness) {
    glm::vec3 axis = glm::cross(back, RandomDirection());
    // The cross product vanishes for parallel vectors, so other axes are tried before normalize
    // would divide by zero.
    if (glm::length(axis) < 1e-4f) axis = glm::cross(back, glm::vec3(0.0f, 0.0f, 1.0f));
    if (glm::length(axis) < 1e-4f) axis = glm::vec3(1.0f, 0.0f, 0.0f);
    float angle = glm::radians(Random::Range(-randomness, randomness));
    return glm::angleAxis(angle, glm::normalize(axis)) * back;
}

}  // namespace

ShakePath::ShakePath(float duration, const ShakeSettings& settings) {
    // 0.5 s at vibrato 10 gives 5 legs. The minimum of 2 leaves one real move and keeps legs - 1
    // from being zero below.
    const int legs = std::clamp(static_cast<int>(std::lround(settings.vibrato * std::clamp(duration, 0.0f, 1.0e4f))), 2, kMaxLegs);
    const float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
    points_.reserve(static_cast<size_t>(legs));
    glm::vec3 dir = OnShakingAxes(RandomDirection(), settings.strength);
    for (int i = 0; i < legs - 1; ++i) {
        if (i > 0) dir = OnShakingAxes(TurnAway(-dir, randomness), settings.strength);
        // With 5 legs the sizes are 1, 0.75, 0.5 and 0.25, then the zero point.
        float size = settings.fadeOut ? static_cast<float>(legs - 1 - i) / static_cast<float>(legs - 1) : 1.0f;
        points_.push_back(dir * settings.strength * size);
    }
    points_.push_back(glm::vec3(0.0f));
}

glm::vec3 ShakePath::At(float t) const {
    if (points_.empty()) return glm::vec3(0.0f);
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(points_.size());
    // At t = 1 scaled equals the leg count, so the index is held at the last leg, which then ends
    // on its zero point.
    const size_t leg = std::min(points_.size() - 1, static_cast<size_t>(scaled));
    const glm::vec3 from = leg == 0 ? glm::vec3(0.0f) : points_[leg - 1];
    return from + (points_[leg] - from) * (scaled - static_cast<float>(leg));
}

}  // namespace tt
