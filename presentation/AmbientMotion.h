// AmbientMotion: the life of the scenery, on the scaled clock so it pauses with the game. Around
// the object's authored placement it can sway (turn back and forth: kelp, light shafts, a fish's
// tail), bob (rise and sink: jellyfish), pulse (swell and shrink: a jellyfish's bell) and orbit
// (swim round a circle on the horizontal plane, facing the way it goes: a school of fish, a ray).
// Each object starts at its own phase, taken from where it stands, so a row of copies never moves
// in step.
//   { "type": "AmbientMotion", "orbitRadius": 9, "orbitSpeed": 14, "bobHeight": 0.6 }
// Depends on: core, content.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"

namespace tt {

template <class T> class Fields;

class AmbientMotion : public Component {
public:
    glm::vec3 swayAmplitude{0.0f};  // degrees either side about x, y, z
    float swayFrequency = 0.3f;     // swings per second
    float bobHeight = 0.0f;         // units up and down
    float bobFrequency = 0.25f;     // rises per second
    float pulse = 0.0f;             // share of its scale it swells by
    float pulseFrequency = 0.6f;    // swells per second
    float orbitRadius = 0.0f;       // units; 0 stays in place
    float orbitSpeed = 12.0f;       // degrees per second round the circle; negative goes the other way

    void Start() override;
    void Update() override;
    static void Reflect(Fields<AmbientMotion>& f);

private:
    glm::vec3 restPosition_{0.0f};             // the authored local placement
    glm::quat restRotation_{1.0f, 0, 0, 0};
    glm::vec3 restScale_{1.0f};
    float phase_ = 0.0f;                       // this object's own start, in turns
};

}  // namespace tt
