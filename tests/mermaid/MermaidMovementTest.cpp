// The mermaid on her path: where she stands before the start, the follow speed of each situation,
// the progress measure (also on paths too short to measure) and the sideways steering.
#include "tests/mermaid/MermaidFixture.h"

#include "platform/storage/PreferenceStore.h"
#include "progress/SaveSystem.h"

namespace tt::test {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_LT(glm::length(a - b), tolerance) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                             << b.y << ", " << b.z << ")";
}

using MermaidMovementTest = MermaidFixture;

TEST_F(MermaidMovementTest, StandsStillAtTheFirstControlPointUntilTheRunStarts) {
    Build();
    path->gameObject()->SetEulerAngles({0, 90, 0});  // the path runs along +x in the world
    Frames(30);
    ExpectNear(mermaid->gameObject()->position(), ControlPoint(0));
    EXPECT_FALSE(mermaid->isActive);
    EXPECT_FALSE(mermaid->isSwerving);
    EXPECT_FALSE(follower->enabled());
    EXPECT_FALSE(follower->follow);
    EXPECT_EQ(follower->path.Get(), path);
    EXPECT_FLOAT_EQ(mermaid->pathProgress, 0.0f);
    EXPECT_FLOAT_EQ(mermaid->splineLength, 80.0f);
    ExpectNear(mermaid->splineEndPosition, ControlPoint(2));

    mermaid->SetActive(true);
    EXPECT_TRUE(mermaid->isSwerving);
    EXPECT_TRUE(follower->enabled() && follower->follow);
    Frames(60);  // one second at 18 units per second
    ExpectNear(mermaid->gameObject()->position(), ControlPoint(0) + glm::vec3(18, 0, 0), 1e-2f);
    EXPECT_NEAR(mermaid->pathProgress, 1.0f - 62.0f / 80.0f, 1e-3f);
}

TEST_F(MermaidMovementTest, SpeedIsOverwrittenByEachEventAndRushModeIgnoresTheStretch) {
    Build();
    Frames(1);
    struct Case {
        const char* event;
        void (*act)(MermaidController&);
        float speed;
    };
    const Case cases[] = {
        {"first frame", [](MermaidController&) {}, 18.0f},
        {"speed-up stretch", [](MermaidController& m) { m.Accelerate(); }, 28.8f},
        {"stretch ends", [](MermaidController& m) { m.Decelerate(); }, 18.0f},
        {"stretch again", [](MermaidController& m) { m.Accelerate(); }, 28.8f},
        {"rush mode starts", [](MermaidController& m) { m.RushMode(true); }, 45.0f},
        {"stretch during rush", [](MermaidController& m) { m.Accelerate(); }, 45.0f},
        {"stretch ends during rush", [](MermaidController& m) { m.Decelerate(); }, 45.0f},
        {"rush ends inside a stretch", [](MermaidController& m) { m.RushMode(false); }, 18.0f},
        {"stretch after rush", [](MermaidController& m) { m.Accelerate(); }, 28.8f},
    };
    for (const Case& c : cases) {
        c.act(*mermaid);
        EXPECT_FLOAT_EQ(follower->speed, c.speed) << c.event;
    }
    EXPECT_EQ(Count("sounds", "name", "FeverMode"), 1u) << "the rush sound plays once, at the start";
}

TEST_F(MermaidMovementTest, PushPowerFollowsTheStrengthLevel) {
    const std::pair<int, float> cases[] = {{1, 6.3f}, {5, 7.5f}, {10, 9.0f}};
    for (auto [level, power] : cases) {
        ReloadEmpty();
        PreferenceStore::SetInt(SaveSystem::PPK_STRENGTH_LVL, level);
        Build();
        Frames(1);
        EXPECT_FLOAT_EQ(mermaid->pushPower, power) << "strength level " << level;
    }
}

TEST_F(MermaidMovementTest, ProgressIsOneAtTheSecondToLastControlPoint) {
    Build();
    Frames(1);
    const std::pair<glm::vec3, float> places[] = {
        {ControlPoint(2), 1.0f},                      // the end point
        {ControlPoint(1), 0.5f},                      // half way in a straight line
        {ControlPoint(3), 0.75f},                     // past the end point the measure falls again
        {ControlPoint(0) - glm::vec3(0, 0, 20), -0.25f}, // behind the start it dips below 0
    };
    for (auto [place, progress] : places) {
        mermaid->gameObject()->SetPosition(place);
        Frames(1);
        EXPECT_FLOAT_EQ(mermaid->pathProgress, progress);
    }
    // Swimming there along the path gives the same.
    mermaid->gameObject()->SetPosition(ControlPoint(0));
    mermaid->SetActive(true);
    mermaid->ChangeSpeed(80.0f);
    Frames(60);
    EXPECT_NEAR(mermaid->pathProgress, 1.0f, 1e-3f);
}

TEST_F(MermaidMovementTest, PathsTooShortToMeasureReadAsNoProgress) {
    struct Case {
        const char* path;
        std::vector<glm::vec3> points;
        bool withLevel;
    };
    const Case cases[] = {
        {"no level", {}, false},
        {"no control points", {}, true},
        {"one control point", {{0, 0, 0}}, true},
        {"two control points", {{0, 0, 0}, {0, 0, 50}}, true},
        {"second-to-last point at the start", {{0, 0, 0}, {0, 0, 0}, {0, 0, 50}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ReloadEmpty();
        Build(c.points, c.withLevel);
        Frames(1);
        EXPECT_FLOAT_EQ(mermaid->splineLength, 0.0f);
        EXPECT_FLOAT_EQ(mermaid->pathProgress, 0.0f);
        mermaid->SetActive(true);
        mermaid->gameObject()->SetPosition({40, 0, 40});
        Frames(30);
        EXPECT_FALSE(std::isnan(mermaid->pathProgress));
        EXPECT_FLOAT_EQ(mermaid->pathProgress, 0.0f);
    }
}

// Steering runs in the physics steps on the input the frame before sampled; every frame here
// is exactly one physics step, so each step closes 12 x 0.02 = 24 % of the way to the target.
class SteeringTest : public MermaidFixture {
protected:
    void SetUp() override {
        MermaidFixture::SetUp();
        Build();
        Steps(1);
        mermaid->SetActive(true);
    }
    // Starts from `offset` with the axis at `value`; the next step is the first that uses it.
    void Drag(glm::vec2 offset, float value) {
        axis = 0.0f;
        Steps(1);
        follower->motionOffset = offset;
        axis = value;
        Steps(1);
        ASSERT_EQ(follower->motionOffset, offset) << "the frame that samples the axis has stepped on the old input";
    }
};

TEST_F(SteeringTest, OffsetClosesOnATargetInsideTheLimits) {
    struct Case {
        const char* what;
        float from;
        float axis;  // xMovement is 1.5 times it
        int steps;
        float to;
    };
    const Case cases[] = {
        {"a drag right at the right limit does nothing", 9, 2, 1, 9},
        {"a drag left from the right limit moves left", 9, -2, 1, 9 - 3 * 0.24f},
        {"a drag left at the left limit does nothing", -9, -2, 1, -9},
        {"a large drag aims at the limit, not past it", 0, 20 / 1.5f, 1, 9 * 0.24f},
        {"an offset past a limit is only brought back toward it", 12, -1, 1, 12 - 3 * 0.24f},
        {"the finger held still leaves the offset where it is", 4, 0, 50, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drag({c.from, 0.5f}, c.axis);
        Steps(c.steps);
        EXPECT_NEAR(follower->motionOffset.x, c.to, 1e-4f);
        EXPECT_FLOAT_EQ(follower->motionOffset.y, 0.5f) << "steering never moves the offset up or down";
    }
}

TEST_F(SteeringTest, AHeldLargeDragSettlesAtTheLimit) {
    Drag({0, 0}, 20 / 1.5f);
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        ASSERT_LE(follower->motionOffset.x, 9.0f);
    }
    EXPECT_NEAR(follower->motionOffset.x, 9.0f, 1e-3f);
}

TEST_F(SteeringTest, NoSteeringBeforeTheStartOrAfterTheLastJump) {
    // Before the start: the first frame switched steering off.
    mermaid->SetActive(false);
    Drag({0, 0}, 5);
    Steps(20);
    EXPECT_FLOAT_EQ(follower->motionOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(mermaid->xMovement, 0.0f);

    // After the last jump: its flags and the centred offset, as the jump leaves them.
    mermaid->SetActive(true);
    mermaid->hasLastJumped = true;
    mermaid->isSwerving = false;
    Drag({0, 0}, 5);
    Steps(20);
    EXPECT_FLOAT_EQ(follower->motionOffset.x, 0.0f);
}

}  // namespace
}  // namespace tt::test
