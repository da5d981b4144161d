// The run on its own: which phases it enters and what it raises, the score from the tail, and the
// rush meter with its timing (changes that show over 0.2 s, a drain over the rush duration).
#include "game/Run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/Tween.h"

namespace tt::test {
namespace {

// Steps a tt::Run by hand in frames of 1/60 s and compares its values and events with what each
// case expects. No scene is involved: Ticks is what moves time, so a test can stop halfway through
// a meter change and look. Each case makes its own Run and subscribes before the action it wants
// to hear.
constexpr float kFrame = 1.0f / 60.0f;

// The half added before the cut rounds to the nearest frame, so 0.1 s is 6 frames and 0.3 s is 18
// even when the float product falls just short.
void Ticks(tt::Run& run, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) run.Tick(kFrame);
}

TEST(RunTest, PhasesEnteredAndTheResultIsFinal) {
    struct Case {
        const char* what;
        std::vector<RunPhase> entered;  // in order, from Home
        std::vector<std::string> raised;  // "entered<left" per change raised
        RunPhase last;
    };
    // Won and Failed are final: phases entered after them raise nothing and leave the phase as it
    // is. Phases may also be skipped, as Home straight to Won shows.
    const Case cases[] = {
        {"a whole won run",
         {RunPhase::Swimming, RunPhase::LastJump, RunPhase::Seated, RunPhase::Measuring, RunPhase::Won},
         {"Swimming<Home", "LastJump<Swimming", "Seated<LastJump", "Measuring<Seated", "Won<Measuring"},
         RunPhase::Won},
        {"died while swimming", {RunPhase::Swimming, RunPhase::Failed, RunPhase::Won, RunPhase::Swimming},
         {"Swimming<Home", "Failed<Swimming"}, RunPhase::Failed},
        {"won twice pays once", {RunPhase::Won, RunPhase::Won, RunPhase::Failed}, {"Won<Home"}, RunPhase::Won},
        {"the same phase again", {RunPhase::Swimming, RunPhase::Swimming}, {"Swimming<Home"}, RunPhase::Swimming},
    };
    for (const Case& c : cases) {
        tt::Run run;
        std::vector<std::string> raised;
        // Listeners get the new phase first and the one left second, hence "Swimming<Home".
        run.PhaseChanged.Subscribe([&raised](RunPhase now, RunPhase before) {
            raised.push_back(std::string(PhaseName(now)) + "<" + PhaseName(before));
        });
        for (RunPhase p : c.entered) run.Enter(p);
        EXPECT_EQ(raised, c.raised) << c.what;
        EXPECT_EQ(run.phase(), c.last) << c.what;
    }
}

TEST(RunTest, ScoreIsTheTailTimesTenCutTowardZero) {
    const struct {
        float tail;
        int score;
    } cases[] = {{0.6f, 6}, {1.25f, 12}, {0.09f, 0}, {4.1f, 41}};
    // 0.09 gives 0.9 and must become 0, not 1. The 4.1 case needs the product taken in float: 4.1f
    // lies slightly below 4.1, and a double product of about 40.999999 would be cut to 40.
    for (const auto& c : cases) {
        tt::Run run;
        // No case expects -1, so a heard score of 0 can be told from no event at all.
        int heard = -1;
        run.ScoreChanged.Subscribe([&heard](int s) { heard = s; });
        run.SetTail(c.tail);
        EXPECT_EQ(run.score(), c.score) << c.tail;
        EXPECT_EQ(heard, c.score) << c.tail;
        EXPECT_FLOAT_EQ(run.tail(), c.tail);
    }
}

TEST(RunTest, PearlsCountAsTakenAndANoPearlRunIsPaidAsOne) {
    tt::Run run;
    EXPECT_EQ(run.pearls(), 0);
    EXPECT_EQ(run.paidPearls(), 1);
    std::vector<glm::vec3> where;
    run.PearlTaken.Subscribe([&where](glm::vec3 at) { where.push_back(at); });
    run.AddPearl({1, 2, 3});
    run.AddPearl({4, 5, 6});
    EXPECT_EQ(run.pearls(), 2);
    // Two pearls are paid as two, so the one paid for none is a minimum and not a bonus on top.
    EXPECT_EQ(run.paidPearls(), 2);
    EXPECT_EQ(where, (std::vector<glm::vec3>{{1, 2, 3}, {4, 5, 6}}));
}

TEST(RunTest, FourHoopsFillTheMeterAndRushDrainsOverItsDuration) {
    tt::Run run(5.0f);
    std::vector<bool> modes;
    run.RushModeChanged.Subscribe([&modes](bool on) { modes.push_back(on); });
    // Each hoop adds 0.3 and its change shows for 0.2 s, so 0.3 s of ticks lets one finish before
    // the next begins.
    for (int i = 0; i < 3; ++i) {
        run.AddHoop();
        Ticks(run, 0.3f);
    }
    EXPECT_NEAR(run.rushFill(), 0.9f, 1e-5f);
    EXPECT_FALSE(run.rushing());
    run.AddHoop();  // 1.2, held at 1
    Ticks(run, 0.1f);
    EXPECT_FALSE(run.rushing()) << "the change is still showing";
    EXPECT_LE(run.rushFill(), 1.0f);
    Ticks(run, 0.1f);
    EXPECT_TRUE(run.rushing()) << "once the full meter has shown";
    // Rush mode starts with its full 5 s: the tick that ends the meter change takes nothing off
    // the time left.
    EXPECT_FLOAT_EQ(run.rushTimeLeft(), 5.0f);
    run.AddHoop();
    Ticks(run, 2.5f);
    EXPECT_TRUE(run.rushing());
    // The tolerance is a little over one frame, which allows for the tick on which the drain
    // begins.
    EXPECT_NEAR(run.rushTimeLeft(), 2.5f, 0.02f);
    EXPECT_GT(run.rushFill(), 0.0f);
    EXPECT_LT(run.rushFill(), 1.0f);
    Ticks(run, 2.6f);
    EXPECT_FALSE(run.rushing());
    EXPECT_FLOAT_EQ(run.rushFill(), 0.0f) << "a hoop during rush mode added nothing";
    EXPECT_FLOAT_EQ(run.rushTimeLeft(), 0.0f);
    EXPECT_EQ(modes, (std::vector<bool>{true, false}));
}

// A hoop in the middle of a change adds to where the meter stands, not to the change's target.
TEST(RunTest, AHoopDuringAChangeAddsToTheMeterWhereItStands) {
    tt::Run run;
    run.AddHoop();
    Ticks(run, 0.1f);
    const float midway = run.rushFill();
    ASSERT_GT(midway, 0.0f);
    ASSERT_LT(midway, 0.3f);
    // The subscription comes after the first hoop, so the list holds the second hoop's target
    // alone. With the meter at 0.15, that target would be 0.45, not 0.6.
    std::vector<float> targets;
    run.RushMeterChanged.Subscribe([&targets](float fill, float seconds) {
        targets.push_back(fill);
        EXPECT_FLOAT_EQ(seconds, tt::Run::kMeterChangeSeconds);
    });
    run.AddHoop();
    EXPECT_EQ(targets.size(), 1u);
    EXPECT_NEAR(targets[0], midway + 0.3f, 1e-5f);
    Ticks(run, 0.3f);
    EXPECT_NEAR(run.rushFill(), midway + 0.3f, 1e-5f);
}

TEST(RunTest, TwoChangesEndingFullStartRushOnce) {
    tt::Run run;
    int starts = 0;
    run.RushModeChanged.Subscribe([&starts](bool on) { starts += on; });
    run.ChangeRushMeter(0.9f);
    Ticks(run, 0.3f);
    // This change is held at 1 and is half shown when the next one, also ending at 1, begins. If
    // both endings counted, rush mode would start twice.
    run.ChangeRushMeter(0.3f);
    Ticks(run, 0.1f);
    run.ChangeRushMeter(0.3f);
    Ticks(run, 0.3f);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(run.rushing());
}

TEST(RunTest, TheMultiplierIsRaisedAsItChanges) {
    tt::Run run;
    EXPECT_EQ(run.multiplier(), 1);
    std::vector<int> heard;
    // Listeners hear the value set, not the difference, and 4 is not raised on the way from 3 to
    // 5.
    run.MultiplierChanged.Subscribe([&heard](int step) { heard.push_back(step); });
    run.SetMultiplier(3);
    run.SetMultiplier(5);
    EXPECT_EQ(run.multiplier(), 5);
    EXPECT_EQ(heard, (std::vector<int>{3, 5}));
}

}  // namespace
}  // namespace tt::test
