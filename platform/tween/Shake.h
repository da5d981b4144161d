// Shake: the random path of a shake tween. A shake of `duration` seconds with `vibrato` moves
// per second is cut into round(vibrato * duration) legs (2 to 1000). Each leg heads for a point
// at `strength` from the rest value (per axis; an axis of strength 0 stays still), in a
// direction that turns back from the previous one by up to `randomness` degrees off straight
// back; with fade-out the points shrink linearly to nothing. The last leg returns to rest, so a
// finished shake leaves its target exactly where it started. Directions come from tt::Random,
// so a seeded run repeats its shakes.
// Depends on: core/Random, glm.
#pragma once
#include <vector>

#include <glm/vec3.hpp>

namespace tt {

struct ShakeSettings {
    glm::vec3 strength{1.0f};  // largest offset per axis (units, scale or degrees)
    int vibrato = 10;          // moves per second
    float randomness = 90.0f;  // degrees a new direction may turn away from straight back (0..180)
    bool fadeOut = true;       // the moves shrink to nothing over the shake
};

class ShakePath {
public:
    ShakePath() = default;
    ShakePath(float duration, const ShakeSettings& settings);

    // The offset from rest at normalised time t in [0, 1]; zero at both ends.
    glm::vec3 At(float t) const;
    size_t legCount() const { return points_.size(); }

private:
    std::vector<glm::vec3> points_;  // the offset at the end of each leg; the last is zero
};

}  // namespace tt
