// The tween animator's authored animations, driven by real frames.
#include "screens/TweenAnimate.h"

#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

// Runs one animation per test and samples the object at chosen moments. Make fills in the settings
// while the object is still detached and attaches it afterwards, so the component starts with the
// authored values and not its defaults.
class TweenAnimateTest : public GameTestScene {
protected:
    TweenAnimate* Make(std::function<void(TweenAnimate&)> author) {
        GameObject* o = scene().CreateDetached("Animated");
        auto* t = o->AddComponent<TweenAnimate>();
        author(*t);
        scene().AttachDetached(o, nullptr);
        return t;
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(TweenAnimateTest, DefaultScalePulseShrinksAndGrowsAtConstantSpeed) {
    GameObject* o = Make([](TweenAnimate& t) { t.scaleTween = true; })->gameObject();
    Seconds(0.5f);
    EXPECT_NEAR(o->localScale().x, 0.9f, 0.01f) << "linear: halfway after half a second";
    Seconds(0.5f);
    EXPECT_NEAR(o->localScale().x, 0.8f, 0.01f);
    Seconds(1.0f);
    EXPECT_NEAR(o->localScale().x, 1.0f, 0.01f) << "Yoyo back in the second second";
    Seconds(1.0f);
    EXPECT_NEAR(o->localScale().x, 0.8f, 0.01f) << "forever";
}

TEST_F(TweenAnimateTest, RelativeAndSingleYoyoLoop) {
    GameObject* o = Make([](TweenAnimate& t) {
        t.scaleTween = true;
        t.scaleFactor = 0.2f;
        t.isRelative = true;
        t.loops = 1;
    })->gameObject();
    Seconds(1.5f);
    // At 1.5 s a second Yoyo leg would be halfway back at 1.1, and a factor that was not relative
    // would have ended at 0.2.
    EXPECT_NEAR(o->localScale().x, 1.2f, 0.01f) << "1 + 0.2, one run and no return";
}

TEST_F(TweenAnimateTest, HidesAfterTheDelayEachTimeItIsEnabled) {
    GameObject* o = Make([](TweenAnimate& t) {
        t.hide = true;
        t.hideDelay = 2.0f;
    })->gameObject();
    // 1.9 s is 114 frames and the next 0.2 s adds 12, which puts the 2 s limit at frame 120
    // between the two checks.
    Seconds(1.9f);
    EXPECT_TRUE(o->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(o->activeSelf());
    o->SetActive(true);
    Seconds(1.9f);
    EXPECT_TRUE(o->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(TweenAnimateTest, SpinsByItsSpeedWhateverTheFrameRate) {
    GameObject* o = Make([](TweenAnimate& t) {
        t.rotate = true;
        t.rotateSpeed = {0, 0, -90};
    })->gameObject();
    // Thirty frames of 1/30 s make one second, so -90 degrees per second ends at -90, read back as
    // 270.
    for (int i = 0; i < 30; ++i) Runtime::Frame(1.0f / 30.0f);
    EXPECT_NEAR(o->localEulerAngles().z, 270.0f, 0.5f) << "a quarter turn clockwise in a second";
}

}  // namespace
}  // namespace tt::test
