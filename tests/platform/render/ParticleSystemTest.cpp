// Particle systems driven by real frames: bursts and rates, lifetimes, gravity, the start colour
// set at run time, and effects that remove themselves when done; and the shape of a stretched
// particle's streak.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "tests/support/TestScene.h"

namespace tt {
namespace {

class ParticleSystemTest : public test::SceneTest {
protected:
    ParticleSystem* Spawn(const char* name, bool playOnAwake = true) {
        GameObject* o = scene().CreateObject(name);
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->rateOverTime = 0;
        ps->burstCount = 10;
        ps->startLifetime = 0.5f;
        ps->lifetimeVariation = 0;
        ps->duration = 0.2f;
        return ps;
    }
};

TEST_F(ParticleSystemTest, ABurstPlaysOnAwakeAndTheEffectRemovesItselfWhenDone) {
    ParticleSystem* ps = Spawn("Effect");
    ps->gameObject()->SetActive(true);
    EXPECT_EQ(ps->particles().size(), 10u);
    Handle<GameObject> effect(ps->gameObject());
    Frames(20);  // a third of a second: particles still alive
    ASSERT_TRUE(effect);
    EXPECT_EQ(ps->particles().size(), 10u);
    EXPECT_FALSE(ps->isPlaying());  // its 0.2 s of emission are over
    Frames(20);
    EXPECT_FALSE(effect);  // destroyed at the end of the frame its last particle died
}

TEST_F(ParticleSystemTest, StopActionsAndLoopsDecideWhetherTheObjectStays) {
    struct Case {
        const char* name;
        bool looping;
        StopAction action;
        bool exists, active;
    };
    const Case cases[] = {{"loop", true, StopAction::Destroy, true, true},
                          {"keep", false, StopAction::None, true, true},
                          {"hide", false, StopAction::Disable, true, false},
                          {"gone", false, StopAction::Destroy, false, false}};
    std::vector<Handle<GameObject>> objects;
    for (const Case& c : cases) {
        ParticleSystem* ps = Spawn(c.name);
        ps->looping = c.looping;
        ps->stopAction = c.action;
        ps->gameObject()->SetActive(true);
        objects.emplace_back(ps->gameObject());
    }
    Frames(120);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(static_cast<bool>(objects[i]), cases[i].exists) << cases[i].name;
        if (objects[i]) {
            EXPECT_EQ(objects[i]->activeSelf(), cases[i].active) << cases[i].name;
        }
    }
    // The looping one keeps bursting every cycle.
    EXPECT_GT(objects[0]->GetComponent<ParticleSystem>()->particles().size(), 0u);
}

TEST_F(ParticleSystemTest, RateEmitsOverTimeUpToTheCap) {
    ParticleSystem* ps = Spawn("Rate", false);
    ps->burstCount = 0;
    ps->rateOverTime = 60;
    ps->duration = 10;
    ps->startLifetime = 5;
    ps->maxParticles = 45;
    ps->gameObject()->SetActive(true);
    ps->Play();
    Frames(30);
    EXPECT_NEAR(static_cast<int>(ps->particles().size()), 30, 1);
    Frames(60);
    EXPECT_EQ(ps->particles().size(), 45u);
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, StartColourSetAtRunTimeTintsNewParticles) {
    ParticleSystem* ps = Spawn("Tinted", false);
    ps->gameObject()->SetActive(true);
    ps->startColor = {0.8f, 0.1f, 0.2f, 1};
    ps->Play();
    ASSERT_EQ(ps->particles().size(), 10u);
    for (const Particle& p : ps->particles()) EXPECT_EQ(p.color, Color(0.8f, 0.1f, 0.2f, 1));
}

TEST_F(ParticleSystemTest, GravityPullsDownAndBuoyancyLifts) {
    ParticleSystem* falling = Spawn("Falling", false);
    ParticleSystem* rising = Spawn("Rising", false);
    for (ParticleSystem* ps : {falling, rising}) {
        ps->startSpeed = 0;
        ps->startLifetime = 2;
        ps->gameObject()->SetActive(true);
        ps->gameObject()->SetEulerAngles({0, 0, 180});  // upside down: gravity still pulls to world -Y
        ps->Play();
    }
    falling->gravityModifier = 1;
    rising->gravityModifier = -0.2f;
    Frames(30);
    auto worldY = [](ParticleSystem* ps) {
        return ps->gameObject()->TransformPoint(ps->particles().front().position).y;
    };
    EXPECT_LT(worldY(falling), -0.5f * 9.81f * 0.25f * 0.8f);
    EXPECT_GT(worldY(rising), 0.05f);
}

// The streak's axes: along the world velocity at the length the formula gives, across it facing
// the camera at the particle's size, or none (a round sprite) where no streak would show.
TEST(StreakQuadTest, AxesFollowTheMotionOrFallBackToARoundSprite) {
    struct Case {
        const char* name;
        glm::vec3 velocity;
        float size, lengthScale, speedScale;
        glm::vec3 view;       // camera to particle
        bool streak;          // false: a round sprite
        float length;         // of a streak
    };
    const glm::vec3 ahead(0, 0, 1);
    const Case cases[] = {
        {"across the view", {3, 0, 0}, 0.5f, 2, 0.1f, ahead, true, 0.5f * 2 + 3 * 0.1f},
        {"speed alone", {0, -20, 0}, 0.1f, 0, 0.2f, ahead, true, 4},
        {"aslant, the view at a distance", {0, 4, 3}, 0.5f, 4, 0.5f, {0, 0, 30}, true, 2 + 2.5f},
        {"at rest", {0, 0, 0}, 0.5f, 4, 0.1f, ahead, false, 0},
        {"almost at rest", {1e-5f, 0, 0}, 0.5f, 4, 0.1f, ahead, false, 0},
        {"straight at the camera", {0, 0, -8}, 0.5f, 4, 0.1f, ahead, false, 0},
        {"nearly end-on, seen shorter than wide", {0.1f, 0, -8}, 0.5f, 2, 0, ahead, false, 0},
        {"as long as wide", {2, 0, 0}, 0.5f, 1, 0, ahead, false, 0},
        {"at the camera itself", {2, 0, 0}, 0.5f, 4, 0, {0, 0, 0}, false, 0},
        {"no size", {2, 0, 0}, 0, 4, 0.5f, ahead, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<StreakAxes> axes = StreakQuad(c.velocity, c.size, c.lengthScale, c.speedScale, c.view);
        ASSERT_EQ(axes.has_value(), c.streak);
        if (!axes) continue;
        const glm::vec3 heading = glm::normalize(c.velocity);
        EXPECT_NEAR(glm::length(axes->along) * 2, c.length, 1e-5f);
        EXPECT_NEAR(glm::dot(glm::normalize(axes->along), heading), 1, 1e-5f);  // forward, not back
        EXPECT_NEAR(glm::length(axes->across) * 2, c.size, 1e-5f);
        EXPECT_NEAR(glm::dot(axes->across, heading), 0, 1e-5f);
        EXPECT_NEAR(glm::dot(axes->across, c.view), 0, 1e-4f);  // the quad turns to face the camera
    }
}

// Seen through a camera, a streak's long axis runs the way the particle moves on the screen and
// its width lies across it (the quad is never seen edge-on), wherever in the view it is and
// however it moves, nearly straight at the camera too.
TEST(StreakQuadTest, OnScreenTheLongAxisRunsWithTheParticlesMotion) {
    const glm::vec3 eye(1, 2, -3);
    const float aspect = 0.5625f;
    const glm::mat4 viewProj = glm::perspective(glm::radians(70.0f), aspect, 0.3f, 300.0f) *
                               glm::lookAt(eye, glm::vec3(1, 1, 10), glm::vec3(0, 1, 0));
    auto screen = [&](glm::vec3 p) {  // in square pixel units
        glm::vec4 clip = viewProj * glm::vec4(p, 1);
        return glm::vec2(clip.x * aspect, clip.y) / clip.w;
    };
    struct Case {
        glm::vec3 position, velocity;
    };
    const Case cases[] = {{{1, 1, 10}, {5, 0, 0}},      {{4, 3, 12}, {0, -6, -20}}, {{-2, 0, 6}, {1, 1, -30}},
                          {{1, -1, 20}, {-3, 2, 4}},   {{0, 3, 8}, {0.2f, 0.1f, -40}}, {{3, 1, 5}, {0, 0, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.position.x << ", " << c.position.y << ", " << c.position.z);
        const std::optional<StreakAxes> axes = StreakQuad(c.velocity, 0.2f, 8, 0.05f, c.position - eye);
        ASSERT_TRUE(axes.has_value());
        for (float f : {axes->along.x, axes->along.y, axes->along.z, axes->across.x, axes->across.y, axes->across.z})
            ASSERT_TRUE(std::isfinite(f));
        const glm::vec2 centre = screen(c.position);
        const glm::vec2 motion = glm::normalize(screen(c.position + c.velocity * 1e-3f) - centre);
        const glm::vec2 along = glm::normalize(screen(c.position + axes->along * 1e-3f) - centre);
        const glm::vec2 across = glm::normalize(screen(c.position + axes->across * 1e-3f) - centre);
        EXPECT_NEAR(glm::dot(motion, along), 1, 1e-3f);
        EXPECT_LT(std::abs(glm::dot(along, across)), 0.5f);  // over 60 degrees apart
    }
}

}  // namespace
}  // namespace tt
