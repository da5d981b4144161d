// The finish step screen: a tap, or 6 s without one, starts the tail measurement, exactly once.
#include "screens/FinishStepScreen.h"

#include "platform/input/Input.h"
#include "tests/mermaid/FinishFixture.h"

namespace tt::test {
namespace {

// A press or release of the primary pointer, in seconds after the screen's first frame.
struct PointerStep {
    float at;   // when
    bool down;  // press (true) or release
};

class FinishStepScreenTest : public FinishFixture {
protected:
    void SetUp() override {
        FinishFixture::SetUp();
        Input::Reset();
    }
    // The mermaid arrives with a tail of 2.5 and the camera turns; the screen comes next.
    void Arrive() {
        BuildFinish();
        Frames(1);
        mermaid->SetActive(true);
        mermaid->ChangeTailLength(2.5f, false);  // unrolls from 0.4 to 4.25 over 2 s
        mermaid->HasArrived();
        Seconds(1.5f);  // the camera's turn
    }
    void TearDown() override {
        Input::Reset();
        FinishFixture::TearDown();
    }
    void Press(bool down) { Input::InjectPointer(down, 270, 480); }
    // One frame with this frame's input made current, as the app's host does.
    void InputFrame() {
        Input::BeginFrame();
        Runtime::Frame(1.0f / 60.0f);
    }
    void ShowScreen() {
        GameObject* root = scene().CreateObject("FinishStepScreen");
        prompt = scene().CreateObject("TapHold", root);
        screen = root->AddComponent<FinishStepScreen>();
        screen->tapHold = prompt;
    }
    // Runs `seconds` from the screen's first frame with the pointer script; returns when the
    // measurement started (-1 for never) and checks that the tail never restarts.
    float Run(const std::vector<PointerStep>& script, float seconds) {
        float startedAt = -1.0f;
        float longest = 0.0f;
        size_t next = 0;
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) / 60.0f;
            while (next < script.size() && script[next].at <= t + 1e-4f) Press(script[next++].down);
            InputFrame();
            if (startedAt < 0.0f && screen->tailCalculated) startedAt = t;
            if (startedAt >= 0.0f && t > startedAt) {
                EXPECT_GE(tail->LengthMultiplier(), longest) << "the tail restarted at " << t << " s";
                longest = tail->LengthMultiplier();
            }
        }
        return startedAt;
    }

    GameObject* prompt = nullptr;
    FinishStepScreen* screen = nullptr;
};

TEST_F(FinishStepScreenTest, WaitingUntilTheMeasurementStarts) {
    Arrive();
    ShowScreen();
    EXPECT_EQ(FinishStepScreen::Instance.Get(), screen);
    EXPECT_EQ(Run({}, 5.9f), -1.0f);
    EXPECT_TRUE(prompt->activeSelf());
    EXPECT_FALSE(ending->isActive);
    EXPECT_FALSE(steps->activeSelf());
    EXPECT_FLOAT_EQ(tail->LengthMultiplier(), 0.8f) << "seated, waiting";
    for (int i = 0; i < 10 && !screen->tailCalculated; ++i) InputFrame();
    ASSERT_TRUE(screen->tailCalculated) << "the time-out at 6 s";
    EXPECT_FALSE(prompt->activeSelf());
    EXPECT_TRUE(ending->isActive);
    EXPECT_FALSE(ending->finishLight1->activeSelf()) << "the lights went out";
    EXPECT_EQ(Label(1), "102") << "the steps took their rewards";
    InputFrame();
    EXPECT_TRUE(steps->activeSelf());
    EXPECT_LT(tail->LengthMultiplier(), 0.8f) << "the tail restarted from 0.4";
}

TEST_F(FinishStepScreenTest, OnlyAPressBegunOnTheScreenStartsItAndOnlyOnce) {
    struct Case {
        const char* what;
        bool pressBeforeScreen;           // a finger already down when the screen appears
        std::vector<PointerStep> script;  // what the pointer does afterwards
        float startsAt;                   // seconds after the screen's first frame
    };
    const std::vector<Case> cases = {
        {"no tap at all", false, {}, 6.0f},
        {"a tap at 2 s; the time-out then does nothing", false, {{2.0f, true}, {2.1f, false}}, 2.0f},
        {"several taps", false, {{1.0f, true}, {1.1f, false}, {1.5f, true}, {1.6f, false}, {3.0f, true}, {3.1f, false}},
         1.0f},
        {"a press held past the time-out", false, {{0.5f, true}, {8.5f, false}}, 0.5f},
        {"a press begun before the screen and held", true, {{3.0f, false}}, 6.0f},
        {"a press begun before the screen, then a fresh tap", true, {{3.0f, false}, {4.0f, true}, {4.1f, false}}, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReloadEmpty();
        Journal::Clear();
        Input::Reset();
        Arrive();
        if (c.pressBeforeScreen) {
            Press(true);
            InputFrame();
            ASSERT_TRUE(Input::GetPointer());
        }
        ShowScreen();
        const float started = Run(c.script, 12.0f);
        EXPECT_NEAR(started, c.startsAt, 1.5f / 60.0f);
        EXPECT_FLOAT_EQ(tail->LengthMultiplier(), 4.25f);
        EXPECT_EQ(Count("analytics", "event", "mission_complete"), 1u) << "one measurement, one result";
    }
}

}  // namespace
}  // namespace tt::test
