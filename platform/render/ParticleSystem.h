// ParticleSystem: CPU particles drawn as soft round camera-facing sprites (bubbles, sparkles,
// confetti, dust) or, in the Stretched render mode, as soft streaks along their velocity (speed
// lines; StreakQuad gives their shape). It emits from a sphere, a cone (opening along the
// object's +Y) or a box, in a burst and/or at a rate, for `duration` seconds or in a loop, and
// simulates on scaled time in its every-frame moment, so effects behave the same with or without
// a renderer. A system that does not loop takes its `stopAction` when its last particle dies: by
// default its object is destroyed, so a spawned effect removes itself.
//   ps->startColor = obstacleColor;   // particles emitted from now on take it
// Depends on: Component, RenderWorld, Color, glm.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/content/Reflect.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace tt {

enum class ParticleShape { Sphere, Cone, Box };
template <> struct EnumNames<ParticleShape> { static constexpr std::array names{"Sphere", "Cone", "Box"}; };

enum class SimulationSpace { Local, World };
template <> struct EnumNames<SimulationSpace> { static constexpr std::array names{"Local", "World"}; };

enum class StopAction { None, Destroy, Disable };
template <> struct EnumNames<StopAction> { static constexpr std::array names{"None", "Destroy", "Disable"}; };

enum class ParticleRenderMode { Billboard, Stretched };
template <> struct EnumNames<ParticleRenderMode> { static constexpr std::array names{"Billboard", "Stretched"}; };

struct Particle {
    glm::vec3 position;  // in the system's simulation space
    glm::vec3 velocity;  // units per second
    float age;           // seconds lived
    float lifetime;      // seconds it lives in all
    float size;          // diameter at birth
    Color color;         // colour at birth
};

class ParticleSystem : public Component {
public:
    // --- main ---
    float duration = 1.0f;            // seconds of emission per cycle
    bool looping = false;             // emit again after each cycle, forever
    bool playOnAwake = true;          // starts when its object becomes active
    float startLifetime = 1.0f;       // seconds each particle lives
    float startSpeed = 2.0f;          // units per second at birth
    float startSize = 0.25f;          // diameter at birth
    Color startColor{1, 1, 1, 1};     // colour at birth
    float lifetimeVariation = 0.2f;   // random share taken off the lifetime, 0..1
    float speedVariation = 0.3f;      // random share taken off the speed, 0..1
    float sizeVariation = 0.3f;       // random share taken off the size, 0..1
    float hueVariation = 0.0f;        // random hue shift, 0 (none) .. 1 (any hue: confetti)
    float gravityModifier = 0.0f;     // multiple of 9.81 pulling down (negative rises: bubbles)
    float drag = 0.0f;                // share of speed lost per second
    float endSize = 1.0f;             // size multiplier at the end of life
    float endAlpha = 0.0f;            // alpha multiplier at the end of life
    int maxParticles = 256;           // live particles at most
    SimulationSpace simulationSpace = SimulationSpace::Local; // particles move with the object, or stay in the world
    // --- emission ---
    float rateOverTime = 10.0f;       // particles per second while emitting
    int burstCount = 0;               // particles at the start of each cycle
    // --- shape ---
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.5f;              // Sphere, Cone: size of the emitting area
    float angle = 25.0f;              // Cone: how far directions lean out from +Y, degrees
    glm::vec3 boxSize{1.0f};          // Box: the emitting volume
    // --- look and end ---
    bool additive = false;            // adds light (sparkles) instead of covering (bubbles)
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard; // round sprites, or streaks along the velocity
    float lengthScale = 2.0f;         // Stretched: a streak's length as a multiple of its width
    float speedScale = 0.0f;          // Stretched: extra length per unit of speed, seconds
    StopAction stopAction = StopAction::Destroy; // what happens when a non-looping system is done

    // Starts emitting from the beginning of a cycle.
    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    // Emits `count` particles now.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    // Emitting or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Simulation step (the every-frame moment calls it with the frame's scaled time).
    void Simulate(float dt);

    static void Reflect(Fields<ParticleSystem>& f);
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Random01();
    void EmitOne();
    void Finish();

    std::vector<Particle> particles_;  // alive, oldest first (draw order)
    bool playing_ = false;             // emitting
    float cycleTime_ = 0.0f;           // seconds into the current cycle
    float emitCarry_ = 0.0f;           // fraction of a particle owed by the rate
    uint32_t rng_ = 0x9E3779B9u;       // its own random stream, so effects leave the game's alone
};

// A streak's half axes in world space, from its centre to the middle of an end (`along`) and to
// the middle of a side (`across`); its corners are centre ± along ± across.
struct StreakAxes {
    glm::vec3 along, across;
};

// The quad of a stretched particle of diameter `size` moving at `velocity` (world space), seen
// along `view` (from the camera to the particle, any length). Its long axis lies on the velocity,
// so on screen it runs along the particle's projected motion, and it turns about that axis to
// face the camera; its length is size * lengthScale + |velocity| * speedScale, its width `size`.
// None when the velocity is (nearly) zero or so close to the line of sight that the streak would
// look no longer than wide: such a particle is drawn as the round sprite of its size.
std::optional<StreakAxes> StreakQuad(glm::vec3 velocity, float size, float lengthScale, float speedScale, glm::vec3 view);

}  // namespace tt
