/*
 * Simulates particles on the CPU and leaves them in a list to be drawn. Play seeds the random
 * stream and emits the first burst; Update then passes scaled frame time to Simulate, which emits,
 * ages, moves and removes particles, and calls Finish in the step where the system stops being
 * alive. Bursts and the steady rate both go through Emit, which holds the maxParticles limit.
 * StreakQuad uses no system state.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/RenderWorld.h"

namespace tt {
namespace {

// Turns a colour's hue by `turns` of the colour wheel (a rotation about the grey axis).
Color ShiftHue(const Color& c, float turns) {
    float a = turns * 2.0f * glm::pi<float>();
    // The factor 0.57735 is 1/√3, from the unit grey axis. A third of a turn gives cs = -0.5 and
    // sn = k = 0.5, so red becomes green. The clamp below catches strong colours that the rotation
    // carries outside 0..1.
    float cs = std::cos(a), sn = std::sin(a) * 0.57735f, k = (1.0f - cs) / 3.0f;
    auto mix = [&](float x, float y, float z) { return std::clamp(x * (cs + k) + y * (k - sn) + z * (k + sn), 0.0f, 1.0f); };
    return {mix(c.r, c.g, c.b), mix(c.g, c.b, c.r), mix(c.b, c.r, c.g), c.a};
}

}  // namespace

void ParticleSystem::Reflect(Fields<ParticleSystem>& f) {
    using P = ParticleSystem;
    f.Field("duration", &P::duration)
        .Field("looping", &P::looping)
        .Field("playOnAwake", &P::playOnAwake)
        .Field("startLifetime", &P::startLifetime)
        .Field("startSpeed", &P::startSpeed)
        .Field("startSize", &P::startSize)
        .Field("startColor", &P::startColor)
        .Field("lifetimeVariation", &P::lifetimeVariation)
        .Field("speedVariation", &P::speedVariation)
        .Field("sizeVariation", &P::sizeVariation)
        .Field("hueVariation", &P::hueVariation)
        .Field("gravityModifier", &P::gravityModifier)
        .Field("drag", &P::drag)
        .Field("endSize", &P::endSize)
        .Field("endAlpha", &P::endAlpha)
        .Field("maxParticles", &P::maxParticles)
        .Field("simulationSpace", &P::simulationSpace)
        .Field("rateOverTime", &P::rateOverTime)
        .Field("burstCount", &P::burstCount)
        .Field("shape", &P::shape)
        .Field("radius", &P::radius)
        .Field("angle", &P::angle)
        .Field("boxSize", &P::boxSize)
        .Field("additive", &P::additive)
        .Field("renderMode", &P::renderMode)
        .Field("lengthScale", &P::lengthScale)
        .Field("speedScale", &P::speedScale)
        .Field("stopAction", &P::stopAction);
}

void ParticleSystem::OnEnable() {
    RenderWorld::Add(scene().Service<RenderWorld>().particles, this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RenderWorld::Remove(scene().Service<RenderWorld>().particles, this);
    // Clearing here means the next enable starts without old particles; the stop action is not
    // taken, since only Simulate calls Finish.
    Stop(true);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::Play() {
    // Each play looks a little different, yet a run repeats exactly (the count of plays seeds it).
    static uint32_t plays = 0;
    // The counter is shared by all systems, so repeating a run exactly also needs the same order
    // of plays.
    rng_ = (++plays) * 2654435761u ^ 0x9E3779B9u;
    // Zero would stay zero through every shift and xor in Random01.
    if (rng_ == 0) rng_ = 1;
    playing_ = true;
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    // Particles still alive from an earlier play are kept and count towards the limit.
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

float ParticleSystem::Random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The low 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(rng_ & 0xffffff) / static_cast<float>(0x1000000);
}

void ParticleSystem::Emit(int count) {
    // Particles over the limit are dropped, not owed: with 250 alive and a limit of 256, a count
    // of 10 adds 6.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    glm::vec3 pos(0.0f), dir(0.0f, 1.0f, 0.0f);
    switch (shape) {
        case ParticleShape::Sphere: {
            // A uniform height with a uniform angle spreads directions evenly over the sphere,
            // without crowding at the poles.
            float z = Random01() * 2.0f - 1.0f, a = Random01() * glm::two_pi<float>();
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {r * std::cos(a), z, r * std::sin(a)};
            // The cube root fills the volume evenly; a plain random factor would crowd the centre.
            pos = dir * radius * std::cbrt(Random01());
            break;
        }
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc: a draw of 0.25 lands at half
            // the radius, where an angle of 25 leans by 12.5 degrees.
            float a = Random01() * glm::two_pi<float>(), d = std::sqrt(Random01());
            glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
            pos = out * (d * radius);
            float lean = glm::radians(angle) * d;  // the rim leans out the most
            dir = glm::vec3(0.0f, std::cos(lean), 0.0f) + out * std::sin(lean);
            break;
        }
        case ParticleShape::Box:
            pos = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * boxSize;
            break;
    }
    Particle p;
    // Variation only shortens: 1 second with 0.2 lasts between 0.8 and 1. The floor keeps the
    // lifetime positive even at full variation.
    p.lifetime = std::max(0.01f, startLifetime * (1.0f - lifetimeVariation * Random01()));
    p.size = startSize * (1.0f - sizeVariation * Random01());
    p.velocity = dir * (startSpeed * (1.0f - speedVariation * Random01()));
    p.position = pos;
    p.age = 0.0f;
    p.color = hueVariation > 0 ? ShiftHue(startColor, (Random01() - 0.5f) * hueVariation) : startColor;
    // Converted once at birth, so later movement of the object does not carry the particle along.
    // The velocity is only rotated.
    if (simulationSpace == SimulationSpace::World) {
        p.position = gameObject()->TransformPoint(pos);
        p.velocity = gameObject()->rotation() * p.velocity;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Taken before emission and removal, so that Finish runs once on the change from alive to done
    // and not on every idle step after it.
    const bool wasAlive = IsAlive();
    if (playing_) {
        // Carrying the fraction keeps the rate independent of frame length: at 10 per second and
        // 0.016 s steps, the seventh step reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += rateOverTime * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ += dt;
        if (cycleTime_ >= duration) {
            if (looping && duration > 0.0f) {
                // The overshoot is kept so cycles do not drift: 1.3 s into a 1 s cycle continues
                // at 0.3. A step spanning several cycles still gives one burst.
                cycleTime_ = std::fmod(cycleTime_, duration);
                Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    // In local space gravity still pulls down in the world, so turn it into the object's frame.
    glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    if (simulationSpace == SimulationSpace::Local) gravity = glm::inverse(gameObject()->rotation()) * gravity;
    // Held at zero so that a long step stops a particle instead of reversing it: drag 3 with dt
    // 0.5 would give -0.5.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Removal keeps the order of the survivors, so the list stays oldest first.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (wasAlive && !IsAlive()) Finish();
}

std::optional<StreakAxes> StreakQuad(glm::vec3 velocity, float size, float lengthScale, float speedScale, glm::vec3 view) {
    const float speed = glm::length(velocity), distance = glm::length(view);
    if (speed < 1e-4f || distance < 1e-6f || !(size > 0.0f)) return std::nullopt;
    const glm::vec3 forward = velocity / speed;
    // Perpendicular to both the motion and the line of sight, which turns the quad to the camera.
    const glm::vec3 side = glm::cross(forward, view / distance);
    const float sine = glm::length(side);  // of the angle between the motion and the line of sight
    // With size 0.25, lengthScale 2 and speedScale 0 the length is 0.5, so the motion must be more
    // than 30 degrees off the line of sight to be a streak.
    const float length = size * lengthScale + speed * speedScale;
    // Seen end-on a streak shortens by the sine; once no longer than wide it is a round sprite.
    if (!(length * sine > size)) return std::nullopt;
    // The side vector is as long as the sine, so dividing by it gives half the width; the test
    // above has already ruled out a zero sine.
    return StreakAxes{forward * (length * 0.5f), side * (size * 0.5f / sine)};
}

// Called as the last act of Simulate, because it may destroy or deactivate the object that owns
// this system.
void ParticleSystem::Finish() {
    switch (stopAction) {
        case StopAction::None: break;
        case StopAction::Destroy: scene().Destroy(gameObject()); break;
        case StopAction::Disable: gameObject()->SetActive(false); break;
    }
}

}  // namespace tt
