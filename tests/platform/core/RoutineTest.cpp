// Timed routines and delayed calls: scaled time, ownership, scene reload.
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/TestScene.h"

namespace tt::test {
namespace {

// Checks timed routines by letting a coroutine note the game clock after each of two waits, then
// stepping whole frames and looking at how many marks have arrived. The marks live in the test
// body and are reached through a raw pointer, so that pointer must be set before a wait runs out.
// The later tests destroy the owner or replace the scene midway, then run past the due time to
// show that nothing fires.
struct Waiter : Component {
    std::vector<double>* marks = nullptr;  // game times at which the routine got past each wait
    Routine TwoWaits(float seconds) {
        co_await WaitSeconds{seconds};
        marks->push_back(Time::time);
        co_await WaitSeconds{seconds};
        marks->push_back(Time::time);
    }
};

using RoutineTest = SceneTest;

TEST(Routines, WaitScaledGameTime) {
    struct Case {
        float timeScale;
        // At scale 0.5 a frame adds 1/120 s of game time, so 0.1 s takes 12 frames instead of 6.
        int framesForOneWait;  // 1/60 s frames until 0.1 s of game time has passed
    };
    for (Case c : {Case{1.0f, 6}, Case{0.5f, 12}}) {
        TestScene world;  // a fresh scene and clocks for each case
        Time::timeScale = c.timeScale;
        std::vector<double> marks;
        auto* w = world.scene().CreateObject("W")->AddComponent<Waiter>();
        w->marks = &marks;
        w->StartRoutine(w->TwoWaits(0.1f));
        world.Frames(c.framesForOneWait - 1);
        EXPECT_TRUE(marks.empty()) << "scale " << c.timeScale;
        world.Frames(1);
        ASSERT_EQ(marks.size(), 1u) << "scale " << c.timeScale;
        EXPECT_NEAR(marks[0], 0.1, 1e-4);
        world.Frames(c.framesForOneWait);
        EXPECT_EQ(marks.size(), 2u);
    }
}

TEST_F(RoutineTest, EndsWithItsOwnerMidWait) {
    std::vector<double> marks;
    GameObject* o = scene().CreateObject("W");
    auto* w = o->AddComponent<Waiter>();
    w->marks = &marks;
    w->StartRoutine(w->TwoWaits(0.1f));
    Frames(3);
    scene().Destroy(o);
    // Both waits together take 12 frames, so 20 would show either mark if the routine lived on.
    Frames(20);
    EXPECT_TRUE(marks.empty());
}

TEST_F(RoutineTest, DelayedCallRunsOnceAndNotAfterItsOwnerIsGone) {
    int calls = 0;
    auto* a = scene().CreateObject("A")->AddComponent<Waiter>();
    a->Invoke([&] { ++calls; }, 2.0f);
    GameObject* b = scene().CreateObject("B");
    // Adding 100 instead of 1 makes a stray call from B stand out in the count.
    b->AddComponent<Waiter>()->Invoke([&] { calls += 100; }, 1.0f);
    scene().Destroy(b);
    // 119 frames are about 1.98 s, just short of the 2 s delay; two more pass it with a frame to
    // spare for rounding.
    Frames(119);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    Frames(200);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, SceneReloadDropsRoutinesWithoutResumingThem) {
    std::vector<double> marks;
    auto* w = scene().CreateObject("W")->AddComponent<Waiter>();
    w->marks = &marks;
    w->StartRoutine(w->TwoWaits(0.05f));
    Replace("next");
    Frames(30);
    EXPECT_TRUE(marks.empty());
}

}  // namespace
}  // namespace tt::test
