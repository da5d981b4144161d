// Tween behaviour in a live scene: start values, loops, relative and from modes, rotations,
// accessors, time scale, default easing and handles.
#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"

namespace tt {
namespace {

using TweenBasics = TweenFixture;

// A float with a getter and setter, as game state is tweened.
struct Probe {
    float value = 0.0f;  // the tweened property
    int writes = 0;      // how many times the setter ran
};

// Both lambdas hold a reference to the probe, so it must stay alive while frames run with the
// tween active. Linear easing lets the tests state expected values as plain fractions; `writes`
// counts the setter calls.
TweenHandle TweenProbe(GameObject* owner, Probe& p, float to, float duration) {
    return Tween::Float(owner, [&p] { return p.value; }, [&p](float v) { p.value = v; ++p.writes; }, to, duration)
        .SetEase(Ease::Linear);
}

TEST_F(TweenBasics, StartValueIsReadWhenTheDelayEndsNotAtCreation) {
    GameObject* o = Object();
    auto h = Tween::MoveX(o, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(o->position().x, 0.0f);  // waiting: untouched
    // Moves the object during the wait. Had the start been read at creation, the halfway check
    // below would find 5 instead of 7.
    o->SetPosition({4.0f, 1.0f, 2.0f});
    Run(0.25f);  // the delay ends: the start is read now
    Run(0.5f);
    EXPECT_FLOAT_EQ(o->position().x, 7.0f);  // halfway from 4 to 10
    EXPECT_FLOAT_EQ(o->position().y, 1.0f);  // a one-axis move leaves the others alone
    EXPECT_TRUE(h.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(o->position().x, 10.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenBasics, LoopKindsAndCounts) {
    // One loop setup with the values it must show over time. Sample times are counted from the
    // tween's start and are multiples of the frame length, so each falls on a frame end.
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        std::vector<std::pair<float, float>> samples;  // (time, value) of a linear 0 -> 1 over 1 s
        bool endsActive;                               // still running after the last sample
    };
    // In the endless yoyo, 2.25 is a quarter into the third, forward run and gives 0.25, while
    // 3.25 is a quarter into the fourth, backward run and gives 0.75. After ten whole runs the
    // value is back at 0.
    const Case cases[] = {
        {"yoyo 2 goes out and back", LoopType::Yoyo, 2, {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.25f, 0.75f}, {2.0f, 0.0f}}, false},
        {"yoyo 1 makes one run, no return", LoopType::Yoyo, 1, {{0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}}, false},
        {"restart 2 jumps back", LoopType::Restart, 2, {{0.75f, 0.75f}, {1.25f, 0.25f}, {2.0f, 1.0f}}, false},
        {"incremental adds the change", LoopType::Incremental, 3, {{0.5f, 0.5f}, {1.5f, 1.5f}, {2.5f, 2.5f}, {3.0f, 3.0f}}, false},
        {"endless yoyo", LoopType::Yoyo, -1, {{2.25f, 0.25f}, {3.25f, 0.75f}, {10.0f, 0.0f}}, true},
        {"zero loops count as one", LoopType::Restart, 0, {{1.0f, 1.0f}, {1.5f, 1.0f}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        GameObject* owner = Object();
        auto h = TweenProbe(owner, p, 1.0f, 1.0f).SetLoops(c.loops, c.type);
        float now = 0.0f;
        for (auto [time, value] : c.samples) {
            // Run takes a length of time, not a moment, so only the gap since the previous sample
            // is passed.
            Run(time - now);
            now = time;
            EXPECT_NEAR(p.value, value, 1e-5) << "at " << time;
        }
        // Samples past the end, such as 1.5 s for a single loop, make sure the value holds after
        // the tween has gone.
        EXPECT_EQ(h.IsActive(), c.endsActive);
        scene().Destroy(owner);  // ends the tween before `p` goes out of scope
        // Destroy is only a request; this frame carries it out before the next case begins.
        Runtime::Frame(kFrame);
    }
}

TEST_F(TweenBasics, StepCompleteRunsAtEveryLoopEndAndCompleteOnlyAtTheLast) {
    Probe p;
    int steps = 0, completes = 0;
    // 1.75 s holds three whole loops of 0.5 s and half of a fourth, hence three steps. An endless
    // tween has no last loop, so completion must stay at zero.
    TweenProbe(Object(), p, 1.0f, 0.5f).SetLoops(-1, LoopType::Restart).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    Run(1.75f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 0);

    int finiteSteps = 0, finiteCompletes = 0;
    // The endless tween above still writes to the same probe. That does no harm here, because only
    // the callback counts are checked.
    TweenProbe(Object(), p, 1.0f, 0.5f).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { ++finiteSteps; }).OnComplete([&] {
        EXPECT_EQ(finiteSteps, 2);  // the last loop's step comes before the completion
        ++finiteCompletes;
    });
    // Twice the time the two loops need, so a callback that fired again after the end would be
    // counted.
    Run(2.0f);
    EXPECT_EQ(finiteSteps, 2);
    EXPECT_EQ(finiteCompletes, 1);
}

TEST_F(TweenBasics, AFrameLongerThanSeveralLoopsEndsEachOfThem) {
    Probe p;
    int steps = 0;
    TweenProbe(Object(), p, 1.0f, 0.1f).SetLoops(-1, LoopType::Incremental).OnStepComplete([&] { ++steps; });
    // Calls the frame directly because Run can only advance in whole steps of kFrame. The 0.35 s
    // cover three loops of 0.1 s and half of a fourth; each finished loop adds 1, giving 3.5.
    Runtime::Frame(0.35f);
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(p.value, 3.5f, 1e-4);
}

TEST_F(TweenBasics, RelativeEndValuesAreOffsetsFromTheStart) {
    GameObject* o = Object();
    // The scale starts at 1, so 0.2 is added to it rather than aimed for: 1.1 at half time and 1.2
    // at the end.
    auto h = Tween::Scale(o, 0.2f, 1.0f).SetEase(Ease::Linear).SetRelative();
    Run(0.5f);
    EXPECT_NEAR(o->localScale().x, 1.1f, 1e-5);
    Run(0.5f);
    EXPECT_NEAR(o->localScale().x, 1.2f, 1e-5);
    EXPECT_NEAR(o->localScale().z, 1.2f, 1e-5);

    GameObject* m = Object("Mermaid");
    m->SetPosition({1, 2, 3});
    // No ease is set, so the fixture's default applies; it does not matter because only the end
    // position is checked.
    Tween::Move(m, {6, 0, -6}, 1.0f).SetRelative();
    Run(1.0f);
    EXPECT_NEAR(glm::distance(m->position(), glm::vec3(7, 2, -3)), 0.0f, 1e-5);
}

TEST_F(TweenBasics, FromJumpsAtOnceAndRunsToTheEnd) {
    // From(value): the icon jumps there even while its delay runs.
    GameObject* icon = Object("Icon");
    // After 1.5 s the 1 s delay is over and half the run is done, so the icon is midway between
    // (0, 5, 0) and (10, 0, 0).
    Tween::Move(icon, {10, 0, 0}, 1.0f).From(glm::vec3(0, 5, 0)).SetDelay(1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(icon->position(), glm::vec3(0, 5, 0));
    Run(1.5f);
    EXPECT_NEAR(glm::distance(icon->position(), glm::vec3(5, 2.5f, 0)), 0.0f, 1e-5);

    // From(): start at the given value and go back to the current one.
    GameObject* pop = Object("Pop");
    pop->SetLocalScale(glm::vec3(2.0f));
    // From without a value swaps the ends: the given 0 becomes the start at once and the current
    // scale of 2 becomes the goal.
    Tween::Scale(pop, 0.0f, 1.0f).From().SetEase(Ease::Linear);
    EXPECT_EQ(pop->localScale(), glm::vec3(0.0f));
    Run(1.0f);
    EXPECT_EQ(pop->localScale(), glm::vec3(2.0f));

    // A relative From() starts at the current value plus the offset.
    Probe p{3.0f, 0};
    // The relative flag is set before From, so the immediate jump goes to 3 + 2 = 5 instead of 2,
    // and the run leads back to 3.
    TweenProbe(Object(), p, 2.0f, 1.0f).SetRelative().From();
    EXPECT_FLOAT_EQ(p.value, 5.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(p.value, 3.0f);
}

TEST_F(TweenBasics, RotationsTakeTheirModesPath) {
    // A turn about z, judged by its halfway angle, since both modes share the same end orientation
    // and differ only in the way there.
    struct Case {
        const char* name;
        glm::vec3 start, to;
        RotateMode mode;
        float halfwayZ;  // Euler z (0..360) at half time, linear
    };
    // From 350 to 10, Fast adds 20 degrees and passes 0, while FullAngle goes down by 340 and
    // passes 180.
    const Case cases[] = {
        {"fast turns the short way across zero", {0, 0, 350}, {0, 0, 10}, RotateMode::Fast, 0.0f},
        {"fast from -30 to 30", {0, 0, -30}, {0, 0, 30}, RotateMode::Fast, 0.0f},
        {"full angle takes the long way", {0, 0, 350}, {0, 0, 10}, RotateMode::FullAngle, 180.0f},
        {"full angle 0 -> 360 is a full turn", {0, 0, 0}, {0, 0, 360}, RotateMode::FullAngle, 180.0f},
        {"fast 0 -> 180 turns forwards", {0, 0, 0}, {0, 0, 180}, RotateMode::Fast, 90.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = Object();
        o->SetEulerAngles(c.start);
        Tween::Rotate(o, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
        Run(0.5f);
        float z = o->eulerAngles().z;
        // Measures the gap around the circle, so a reading of 359.999 counts as 0.001 away from 0
        // rather than almost a full turn.
        EXPECT_NEAR(std::min(std::abs(z - c.halfwayZ), 360.0f - std::abs(z - c.halfwayZ)), 0.0f, 1e-2) << z;
        Run(0.5f);
        glm::quat expected = glm::angleAxis(glm::radians(c.to.z), glm::vec3(0, 0, 1));
        // A quaternion and its negative describe the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(o->rotation(), expected)), 1.0f, 1e-5);
    }
}

TEST_F(TweenBasics, RotationFromAndRelativeTurns) {
    // A swinging light: set at once to its from angle, then Yoyo between the two.
    GameObject* light = Object("Light");
    Tween::Rotate(light, {0, 0, 45}, 1.0f).From(glm::vec3(0, 0, -45)).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    // Angles are read back in the range 0..360, so -45 appears as 315.
    EXPECT_NEAR(light->eulerAngles().z, 315.0f, 1e-3);
    // One run to 45 and half of the way back, which puts the light in the middle at 0.
    Run(1.5f);
    EXPECT_NEAR(light->eulerAngles().z, 0.0f, 1e-3);

    // A relative turn adds to the current angles; two half turns face the first way again.
    GameObject* body = Object("Body");
    Tween::LocalRotate(body, {0, 180, 0}, 0.25f).SetRelative();
    Run(0.25f);
    EXPECT_NEAR(std::abs(glm::dot(body->localRotation(), glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)))), 1.0f, 1e-5);
    Tween::LocalRotate(body, {0, 180, 0}, 0.25f).SetRelative();
    Run(0.25f);
    // Two half turns may leave w at -1 instead of 1, which is the same orientation, hence the
    // absolute value.
    EXPECT_NEAR(std::abs(body->localRotation().w), 1.0f, 1e-5);
}

TEST_F(TweenBasics, LocalTweensWorkInTheParentsSpace) {
    GameObject* parent = Object("Parent");
    parent->SetPosition({100, 0, 0});
    GameObject* child = scene().CreateObject("Child", parent);
    // The parent stands at x = 100, so treating the target as a world position would leave the
    // child at local x = -100.
    Tween::LocalMove(child, {0, -3, 0}, 1.0f);
    Run(1.0f);
    EXPECT_EQ(child->localPosition(), glm::vec3(0, -3, 0));
    EXPECT_EQ(child->position(), glm::vec3(100, -3, 0));
}

TEST_F(TweenBasics, AccessorTweensOfIntegersVectorsColoursAndAlpha) {
    GameObject* owner = Object();
    std::vector<int> shown;
    Tween::Count(owner, 100, 110, 1.0f, [&](int v) { shown.push_back(v); }).SetEase(Ease::Linear);
    int coins = 3;
    Tween::Int(owner, [&] { return coins; }, [&](int v) { coins = v; }, 8, 1.0f).SetEase(Ease::Linear);
    glm::vec2 anchored(0, 0);
    Tween::Vec2(owner, [&] { return anchored; }, [&](const glm::vec2& v) { anchored = v; }, {100, -50}, 1.0f)
        .SetEase(Ease::Linear);
    Color tint(1, 0, 0, 1);
    Tween::Color(owner, [&] { return tint; }, [&](const Color& c) { tint = c; }, Color(0, 0, 1, 1), 1.0f)
        .SetEase(Ease::Linear);
    Color label(1, 1, 1, 1);
    // Fade takes a whole colour through its accessors but may change only alpha. It has to read
    // the colour afresh for each write; one kept from the start would put green back to 1 after
    // the change below.
    Tween::Fade(owner, [&] { return label; }, [&](const Color& c) { label = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);

    Run(0.25f);
    EXPECT_EQ(shown.back(), 103);  // 102.5 rounds up
    EXPECT_EQ(coins, 4);           // 4.25 rounds down
    label.g = 0.5f;                // the fade leaves the colour channels to others
    Run(0.25f);
    EXPECT_EQ(anchored, glm::vec2(50, -25));
    // Exact comparison works because the frame times, and the halves they produce here, have exact
    // binary values.
    EXPECT_EQ(tint, Color(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(label, Color(1, 0.5f, 1, 0.5f));
    Run(0.5f);
    EXPECT_EQ(shown.back(), 110);
    EXPECT_EQ(coins, 8);
    // Rounding must never make a displayed count step backwards; repeated values are allowed.
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_FLOAT_EQ(label.a, 0.0f);
}

TEST_F(TweenBasics, DefaultEaseAppliesWhereNoneIsSet) {
    Probe outQuad, linear, inOutSine;
    // These build accessors for a given probe. The inner lambda refers to the probe itself, not to
    // the parameter, so it stays usable after the outer call returns.
    auto read = [](Probe& p) { return [&p] { return p.value; }; };
    auto write = [](Probe& p) { return [&p](float v) { p.value = v; }; };
    Tween::Float(Object(), read(outQuad), write(outQuad), 1.0f, 1.0f);
    // Changed after the first tween was made, which must keep OutQuad and show 0.4375 at a quarter
    // of the run rather than 0.25. The fixture's TearDown restores the default.
    Tweens::SetDefaultEase(Ease::Linear);
    Tween::Float(Object(), read(linear), write(linear), 1.0f, 1.0f);
    Tween::Float(Object(), read(inOutSine), write(inOutSine), 1.0f, 1.0f).SetEase(Ease::InOutSine);
    Run(0.25f);
    EXPECT_FLOAT_EQ(outQuad.value, Evaluate(Ease::OutQuad, 0.25f));
    EXPECT_FLOAT_EQ(linear.value, 0.25f);
    EXPECT_FLOAT_EQ(inOutSine.value, Evaluate(Ease::InOutSine, 0.25f));
}

TEST_F(TweenBasics, UnscaledTweensIgnoreTheTimeScale) {
    Probe scaled, unscaled;
    TweenProbe(Object(), scaled, 1.0f, 1.0f);
    TweenProbe(Object(), unscaled, 1.0f, 1.0f).SetUnscaledTime();
    Time::timeScale = 0.0f;
    // Frames are counted by hand because Run is described in scaled seconds, and none pass at
    // scale 0. Four frames are 0.5 s of real time.
    for (int i = 0; i < 4; ++i) Runtime::Frame(kFrame);
    EXPECT_FLOAT_EQ(scaled.value, 0.0f);
    EXPECT_FLOAT_EQ(unscaled.value, 0.5f);
    // At half speed four frames give the scaled tween 0.25 s, while the unscaled one gets its
    // remaining 0.5 s and finishes.
    Time::timeScale = 0.5f;
    for (int i = 0; i < 4; ++i) Runtime::Frame(kFrame);
    EXPECT_FLOAT_EQ(scaled.value, 0.25f);
    EXPECT_FLOAT_EQ(unscaled.value, 1.0f);
}

TEST_F(TweenBasics, ZeroDurationEndsOnItsFirstPass) {
    Probe p;
    bool done = false;
    TweenProbe(Object(), p, 4.0f, 0.0f).OnComplete([&] { done = true; });
    // A single frame must write the end value and complete, although a run of length zero has no
    // fraction of elapsed time to compute.
    Runtime::Frame(kFrame);
    EXPECT_FLOAT_EQ(p.value, 4.0f);
    EXPECT_TRUE(done);
}

TEST_F(TweenBasics, KillStopsWithOrWithoutCompleting) {
    Probe a, b, c;
    int completes = 0;
    auto ha = TweenProbe(Object(), a, 1.0f, 1.0f).OnComplete([&] { ++completes; });
    auto hb = TweenProbe(Object(), b, 1.0f, 1.0f).SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completes; });
    auto hc = TweenProbe(Object(), c, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Run(0.5f);
    ha.Kill();
    // Completing jumps over the loops still to come: three incremental loops of 1 end at 3.
    hb.Kill(true);
    // An endless tween has no final loop to jump to, so it finishes the current one, here the
    // forward run to 1.
    hc.Kill(true);
    // Checked before another frame runs, so the completion callbacks must fire inside Kill itself.
    // The plain Kill above adds nothing.
    EXPECT_EQ(completes, 2);
    EXPECT_FLOAT_EQ(b.value, 3.0f);  // the end of all three loops
    EXPECT_FLOAT_EQ(c.value, 1.0f);  // the end of the current loop
    Run(0.5f);
    EXPECT_FLOAT_EQ(a.value, 0.5f);  // a killed tween writes no more
    EXPECT_FALSE(ha.IsActive());
    ha.Kill(true);  // killing again does nothing
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(ActiveTweens(), 0u);
}

TEST_F(TweenBasics, HandlesOfFinishedTweensStayHarmlessWhenTheirSlotIsReused) {
    Probe p, q;
    auto old = TweenProbe(Object(), p, 1.0f, 0.125f);
    // The tween ends in the first of these two frames, so its slot is free again before the next
    // one is made.
    Run(0.25f);
    EXPECT_FALSE(old.IsActive());
    auto fresh = TweenProbe(Object(), q, 1.0f, 1.0f);  // takes the freed slot
    old.Kill();
    // Had this reached the new tween, its value at half time would be about 1.09 instead of 0.5.
    old.SetEase(Ease::OutBack);
    EXPECT_TRUE(fresh.IsActive());
    Run(0.5f);
    EXPECT_FLOAT_EQ(q.value, 0.5f);

    TweenHandle empty;
    EXPECT_FALSE(empty.IsActive());
    // Setters on a handle without a tween must still return something that can be chained, and
    // Kill must accept it.
    empty.SetLoops(3).Kill(true);
    // A null target yields an inactive handle instead of a crash, so callers can go on using the
    // result.
    EXPECT_FALSE(Tween::Move(nullptr, {1, 1, 1}, 1.0f).IsActive());
}

}  // namespace
}  // namespace tt
