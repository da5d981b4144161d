// Tweens against the life of their objects and of each other: owners destroyed mid-run,
// several tweens on one property, and callbacks that create tweens or destroy objects.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TweenFixture.h"
#include "platform/core/Component.h"

namespace tt {
namespace {

using TweenSafety = TweenFixture;

// A component whose state a getter/setter tween reaches through a raw pointer.
class Gauge : public Component {
public:
    float level = 0.0f;  // the tweened value
    static inline int writes = 0;  // setter calls, counted outside the (possibly freed) component
};

TweenHandle TweenGauge(Gauge* g, float to, float duration) {
    return Tween::Float(g->gameObject(), [g] { return g->level; }, [g](float v) { g->level = v; ++Gauge::writes; }, to,
                        duration);
}

// Destroys its own object in Update after a number of frames, the way game code does.
class SelfDestruct : public Component {
public:
    int framesLeft = 1;  // updates before the destruction request
    void Update() override {
        if (--framesLeft == 0) scene().Destroy(gameObject());
    }
};

TEST_F(TweenSafety, DestroyedOwnerStopsItsTweensSilently) {
    GameObject* o = Object();
    Gauge* g = o->AddComponent<Gauge>();
    Gauge::writes = 0;
    int completes = 0, updates = 0;
    auto property = TweenGauge(g, 1.0f, 1.0f).OnComplete([&] { ++completes; });
    auto move = Tween::Move(o, {5, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    auto shake = Tween::ShakeScale(o, 1.0f, 0.5f);
    Run(0.5f);
    const int writesBefore = Gauge::writes;
    const int updatesBefore = updates;
    scene().Destroy(o);
    Run(1.5f);  // the object is freed at the end of the first of these frames
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Gauge::writes, writesBefore);  // the setter never ran on the freed component
    EXPECT_EQ(updates, updatesBefore);       // nor in the frame the destruction was requested
    EXPECT_FALSE(property.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    property.Kill(true);  // the handle outlives its owner harmlessly
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(ActiveTweens(), 0u);
}

TEST_F(TweenSafety, DestructionRequestedInUpdateStopsTheTweenThatSameFrame) {
    GameObject* o = Object();
    o->AddComponent<SelfDestruct>()->framesLeft = 2;
    bool completed = false;
    auto h = Tween::MoveX(o, 1.0f, 0.25f).OnComplete([&] { completed = true; });
    Run(0.25f);  // the tween would end in the second frame, whose Update asked for destruction
    EXPECT_FALSE(completed);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenSafety, SeveralTweensOnOnePropertyAllRunAndTheLaterWrites) {
    GameObject* o = Object();
    int updatesA = 0, updatesB = 0;
    bool aDone = false;
    auto a = Tween::MoveX(o, 10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updatesA; }).OnComplete([&] { aDone = true; });
    auto b = Tween::MoveX(o, -10.0f, 2.0f).From(0.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updatesB; });
    Run(1.0f);
    EXPECT_TRUE(aDone);
    EXPECT_EQ(updatesA, 8);
    EXPECT_EQ(updatesB, 8);
    EXPECT_FLOAT_EQ(o->position().x, -5.0f);  // b was made later, so its write stands
    EXPECT_TRUE(b.IsActive());
    // A new tween on the same property does not stop the running one.
    auto c = Tween::MoveX(o, 3.0f, 0.5f);
    Run(0.5f);
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    EXPECT_FLOAT_EQ(o->position().x, 3.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(o->position().x, -10.0f);
}

TEST_F(TweenSafety, TweensCreatedFromCallbacksRunCorrectly) {
    GameObject* o = Object();
    GameObject* body = Object("Body");
    std::vector<TweenHandle> spawned;
    int turns = 0;
    bool secondDone = false;
    // A patrol that turns its body at each leg end, as a shark does.
    Tween::MoveX(o, 4.0f, 0.5f).SetLoops(4, LoopType::Yoyo).OnStepComplete([&] {
        ++turns;
        Tween::LocalRotate(body, {0, 180, 0}, 0.125f).SetRelative();
    });
    // Many tweens made inside an update force the pool to grow while the pass runs.
    float value = 0.0f;
    Tween::Float(o, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnUpdate([&] {
            if (spawned.empty())
                for (int i = 0; i < 500; ++i) spawned.push_back(Tween::Scale(o, {2, 1, 1}, 1.0f));
        })
        .OnComplete([&] {
            Tween::MoveZ(o, 7.0f, 0.25f).OnComplete([&] { secondDone = true; });
        });
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(spawned.back().IsActive());
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(spawned.front().IsActive());
    EXPECT_FLOAT_EQ(o->localScale().x, 2.0f);
    EXPECT_EQ(turns, 3);
    Run(0.75f);  // the last turn starts on the pass after the last leg ends
    EXPECT_EQ(turns, 4);
    EXPECT_TRUE(secondDone);
    EXPECT_FLOAT_EQ(o->position().z, 7.0f);
    EXPECT_NEAR(std::abs(body->localRotation().w), 1.0f, 1e-4);  // four half turns
}

TEST_F(TweenSafety, CompleteCallbackThatDestroysObjectsIsSafe) {
    GameObject* earlier = Object("Earlier");
    GameObject* self = Object("Self");
    GameObject* later = Object("Later");
    int earlierUpdates = 0;
    bool laterCompleted = false;
    Tween::MoveX(earlier, 1.0f, 2.0f).OnUpdate([&] { ++earlierUpdates; });
    Tween::MoveX(self, 1.0f, 0.25f).OnComplete([&] {
        scene().Destroy(self);
        scene().Destroy(earlier);
        scene().Destroy(later);
        Tween::MoveY(later, 5.0f, 1.0f);  // a tween made on an object already on its way out
    });
    Tween::MoveX(later, 1.0f, 0.25f).OnComplete([&] { laterCompleted = true; });
    Run(0.25f);
    EXPECT_FALSE(laterCompleted);  // its owner was doomed before its turn in the pass
    const int updatesAtDestroy = earlierUpdates;
    Run(1.0f);
    EXPECT_EQ(earlierUpdates, updatesAtDestroy);
    EXPECT_EQ(scene().roots().size(), 0u);
    EXPECT_EQ(ActiveTweens(), 0u);
}

TEST_F(TweenSafety, TweensEndWithTheirScene) {
    GameObject* o = Object();
    bool completed = false;
    auto h = Tween::Scale(o, 2.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    Run(0.5f);
    Replace("next");
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);
    Run(0.5f);
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace tt
