// Particle systems driven by real frames: bursts and rates, lifetimes, gravity, the start colour
// set at run time, and effects that remove themselves when done.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tt
