// The primary pointer from SDL events and injection, and the "Mouse X" axis gated by the rig.
#include <gtest/gtest.h>

#include <memory>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_touch.h>

#include "platform/core/Screen.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/TouchInputRig.h"

namespace tt::test {
namespace {

// Feeds pointer input in two ways, by injection and by hand-built SDL events, and reads back the
// state that a frame start makes of it. Input is static state shared by the whole process, so it
// is reset on both sides of a test. Events queue up until BeginFrame, which turns them into the
// press, hold, release and axis values for that frame; the tests therefore queue first, begin a
// frame, then check. A scene with one rig is kept alive because the axis reads zero without an
// active rig.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A width of 540 makes a 54-pixel move exactly a tenth of the window, the step used
        // throughout these tests.
        Screen::width = 540;
        Screen::height = 960;
        Screen::dpiScale = 1;
        Input::Reset();
        scene = std::make_unique<Scene>("input", 0);
        rig = scene->CreateObject("InputRig");
        rig->AddComponent<TouchInputRig>();
    }
    void TearDown() override {
        // The scene goes first, so that anything its rig changes in Input on the way out is wiped
        // by the reset.
        scene.reset();
        Input::Reset();
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        // SDL_Event is a union, so the branch below must fill the member that matches the type;
        // the rest stays zero.
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window, not pixels: 0.5 of a 540-pixel
        // width is 270.
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    std::unique_ptr<Scene> scene;
    // Owned by the scene, so it must not be used once the scene has been reset.
    GameObject* rig = nullptr;
};

TEST_F(InputTest, MouseXIsTheHeldSidewaysMovementOfTheFrame) {
    Input::InjectPointer(true, 100, 500);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);  // a press alone moves nothing

    Input::InjectPointer(true, 127, 520);
    // The two moves add up within the frame: 27 + 27 = 54 pixels. The vertical changes, 20 one way
    // and 120 back, must not leak into the sideways axis.
    Input::InjectPointer(true, 154, 400);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    // 54 pixels of a 540-pixel window: a tenth of the width.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.1f * Input::kMouseXUnitsPerWidth);

    Input::BeginFrame();  // held still
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    // From 154 back to 100 is -54 pixels, a tenth of the width to the left.
    Input::InjectPointer(false, 100, 400);  // moving left on release still counts
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -0.1f * Input::kMouseXUnitsPerWidth);

    Input::InjectPointer(false, 300, 400);  // hovering is not steering
    Input::BeginFrame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
}

TEST_F(InputTest, TheAxisIsFedOnlyWhileARigIsActive) {
    // A whole press, drag and release inside one frame, so a call leaves nothing held for the next
    // one.
    auto dragOnce = [] {
        Input::InjectPointer(true, 100, 500);
        Input::InjectPointer(true, 154, 500);
        Input::InjectPointer(false, 154, 500);
        Input::BeginFrame();
        return Input::GetAxis("Mouse X");
    };
    EXPECT_GT(dragOnce(), 0.0f);
    rig->SetActive(false);
    EXPECT_FLOAT_EQ(dragOnce(), 0.0f);
    EXPECT_TRUE(Input::GetPointerDown());  // taps still arrive
    rig->SetActive(true);
    // Here the object stays active and just the component is switched off, which must stop the
    // axis as well.
    rig->GetComponent<TouchInputRig>()->SetEnabled(false);
    EXPECT_FLOAT_EQ(dragOnce(), 0.0f);
    rig->GetComponent<TouchInputRig>()->SetEnabled(true);
    // The previous drag left the pointer at 154, so this press at 100 is a jump of -54. If the
    // jump counted, it would cancel the drag and the result would be zero.
    EXPECT_GT(dragOnce(), 0.0f);
    scene.reset();  // the scene goes, and its rig with it
    EXPECT_FLOAT_EQ(dragOnce(), 0.0f);
}

TEST_F(InputTest, EventsWaitForTheNextFrameAndAPressCountsInItsFrameOnly) {
    Input::InjectPointer(true, 10, 10);
    EXPECT_FALSE(Input::GetPointerDown());  // not before the frame starts
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointerDown());  // held from before: not a new press
    EXPECT_TRUE(Input::GetPointer());
    Input::InjectPointer(false, 10, 10);
    Input::InjectPointer(true, 20, 20);  // a quick second tap within one frame
    Input::InjectPointer(false, 20, 20);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(20, 20));
    // Three calls give five events, beginning with a Move ahead of the first release, so one call
    // can queue more than one event.
    ASSERT_EQ(Input::FrameEvents().size(), 5u);
    EXPECT_EQ(Input::FrameEvents()[0].phase, PointerPhase::Move);
}

TEST_F(InputTest, SdlTouchAndMouseFeedTheSamePointer) {
    // The first finger is the pointer; a second finger and the touch's emulated mouse are ignored.
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    // Lands on the same spot as the finger, 270 by 480, but its device id marks it as made by SDL
    // from the touch.
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID));
    Input::HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    Input::HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.9f));
    Input::HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    // 0.6 of 540 is 324 and 0.5 of 960 is 480. The second finger's place, far to the left, has no
    // part in it.
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(324, 480));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.1f * Input::kMouseXUnitsPerWidth);
    // Lifting the second finger must not release the pointer that the first one still holds.
    Input::HandleEvent(Finger(SDL_FINGERUP, 8, 0.1f, 0.9f));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointer());
    Input::HandleEvent(Finger(SDL_FINGERUP, 7, 0.6f, 0.5f));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointer());

    // The mouse, in window units scaled to drawable pixels.
    Screen::dpiScale = 2;
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    Input::HandleEvent(Mouse(SDL_MOUSEMOTION, 127, 100));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    // 127 window units times 2 is 254 pixels. The drag is 27 units, again 54 pixels, so the axis
    // gives the same tenth of the width as the touch did.
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(254, 200));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.1f * Input::kMouseXUnitsPerWidth);
    Input::HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 127, 100));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
}

}  // namespace
}  // namespace tt::test
