/*
 * Works out an object's local position, rotation and scale afresh each frame from a resting
 * placement and the current time. Start must run first, since it records that placement and the
 * phase that shifts the waves. Because Update adds to the rest values and not to last frame's
 * result, errors don't build up.
 */
#include "presentation/AmbientMotion.h"

#include <cmath>

#include "platform/content/Reflect.h"
#include "platform/core/Euler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace tt {

void AmbientMotion::Reflect(Fields<AmbientMotion>& f) {
    f.Field("swayAmplitude", &AmbientMotion::swayAmplitude).Field("swayFrequency", &AmbientMotion::swayFrequency)
        .Field("bobHeight", &AmbientMotion::bobHeight).Field("bobFrequency", &AmbientMotion::bobFrequency)
        .Field("pulse", &AmbientMotion::pulse).Field("pulseFrequency", &AmbientMotion::pulseFrequency)
        .Field("orbitRadius", &AmbientMotion::orbitRadius).Field("orbitSpeed", &AmbientMotion::orbitSpeed);
}

namespace {
constexpr float kTurn = 6.2831853f;
}

void AmbientMotion::Start() {
    GameObject& self = *gameObject();
    restPosition_ = self.localPosition();
    restRotation_ = self.localRotation();
    restScale_ = self.localScale();
    const glm::vec3 at = self.position();
    // The phase is a fraction of a turn from the world position: x = 10 with y = z = 0 gives 1.37,
    // which fmod cuts to 0.37.
    phase_ = std::fmod(std::abs(at.x * 0.137f + at.z * 0.0713f + at.y * 0.31f), 1.0f);
}

void AmbientMotion::Update() {
    GameObject& self = *gameObject();
    const float t = static_cast<float>(Time::time);
    glm::vec3 position = restPosition_;
    glm::quat rotation = restRotation_;
    if (orbitRadius > 0.0f) {
        const float a = glm::radians(orbitSpeed * t) + phase_ * kTurn;
        position += glm::vec3(std::cos(a), 0.0f, std::sin(a)) * orbitRadius;
        // Facing along the circle: the tangent of (cos a, sin a) in x-z, signed by the direction.
        const glm::vec3 ahead = glm::vec3(-std::sin(a), 0.0f, std::cos(a)) * (orbitSpeed >= 0.0f ? 1.0f : -1.0f);
        rotation = glm::angleAxis(std::atan2(ahead.x, ahead.z), glm::vec3(0, 1, 0)) * restRotation_;
    }
    if (bobHeight != 0.0f) position.y += bobHeight * std::sin((t * bobFrequency + phase_) * kTurn);
    // Multiplied on the right, so the sway turns about the object's own axes after the orbit
    // heading.
    if (swayAmplitude != glm::vec3(0.0f))
        rotation = rotation * QuatFromEuler(swayAmplitude * std::sin((t * swayFrequency + phase_) * kTurn));
    self.SetLocalPosition(position);
    self.SetLocalRotation(rotation);
    if (pulse != 0.0f) {
        const float s = std::sin((t * pulseFrequency + phase_) * kTurn);
        // Height moves against width: pulse 0.1 at the crest scales x and z by 1.1 and y by 0.9.
        self.SetLocalScale(restScale_ * glm::vec3(1.0f + pulse * s, 1.0f - pulse * s, 1.0f + pulse * s));
    }
}

}  // namespace tt
