// Hazard motion: a hook's swing with its spinning hook part, a shark's patrol with a turn at each
// end, a bomb's optional slide relative to its parent, a buzzsaw's spin on scaled time.
#include <glm/gtc/quaternion.hpp>

#include "obstacles/ObstacleController.h"
#include "platform/core/Euler.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

// Degrees between two orientations.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

class ObstacleControllerTest : public GameTestScene {
protected:
    ObstacleController* Hazard(ObstacleType type, const glm::vec3& at = glm::vec3(0), GameObject* parent = nullptr) {
        GameObject* o = scene().CreateObject("Hazard", parent);
        o->SetLocalPosition(at);
        auto* c = o->AddComponent<ObstacleController>();
        c->type = type;
        return c;
    }
    // Frames until `seconds` of game time have passed since the test began.
    void Until(double seconds) {
        while (Time::time + 1e-6 < seconds) Frames(1);
    }
};

TEST_F(ObstacleControllerTest, HookSwingsBetweenItsOrientationsWhileItsHookPartSpins) {
    ObstacleController* hook = Hazard(ObstacleType::Hook);
    hook->rotateFrom = {0, 0, -30};
    hook->rotateTo = {0, 0, 30};
    hook->tweenDuration = 1.0f;
    hook->EaseType = Ease::InOutSine;
    GameObject* part = scene().CreateObject("HookPart", hook->gameObject());
    part->SetLocalPosition({0, -3, 0});
    hook->graplingHook = part;
    GameObject* self = hook->gameObject();

    struct Sample {
        double time;      // seconds since the start
        float swing;      // the hook's angle about z
        float partAngle;  // the hook part's turn about its own y axis
    };
    const Sample samples[] = {
        {1 / 60.0, -30, 270 / 60.0f},
        {1.0 / 3, -30 + 60 * 0.25f, 90},  // InOutSine at a third: (1 - cos(pi/3)) / 2
        {2.0 / 3, -30 + 60 * 0.75f, 180},
        {1.0, 30, 270},
        {4.0 / 3, 30 - 60 * 0.25f, 0},    // a full circle every 1 1/3 s
        {2.0, -30, 180},
    };
    for (const Sample& s : samples) {
        Until(s.time);
        SCOPED_TRACE(testing::Message() << "at " << Time::time << " s");
        EXPECT_LT(DegreesBetween(self->rotation(), QuatFromEuler({0, 0, s.swing})), 0.6f);
        EXPECT_LT(DegreesBetween(part->localRotation(), QuatFromEuler({0, s.partAngle, 0})), 0.1f);
    }
}

TEST_F(ObstacleControllerTest, DefaultHookDoesNotSwingButItsPartStillSpins) {
    ObstacleController* hook = Hazard(ObstacleType::Hook);
    GameObject* part = scene().CreateObject("HookPart", hook->gameObject());
    hook->graplingHook = part;
    Until(0.5);
    EXPECT_LT(DegreesBetween(hook->gameObject()->rotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    EXPECT_LT(DegreesBetween(part->localRotation(), QuatFromEuler({0, 135, 0})), 0.1f);

    // Without its part a hook still swings and nothing else goes wrong.
    ObstacleController* bare = Hazard(ObstacleType::Hook);
    bare->rotateTo = {0, 0, 40};
    Until(1.5);
    EXPECT_LT(DegreesBetween(bare->gameObject()->rotation(), QuatFromEuler({0, 0, 40})), 0.6f);
}

TEST_F(ObstacleControllerTest, SharkPatrolsAndTurnsAboutAtEachEnd) {
    ObstacleController* shark = Hazard(ObstacleType::Shark, {3, 1, 20});
    shark->movingEndValue = {10, 0, 0};
    shark->movingDuration = 2.0f;
    GameObject* body = scene().CreateObject("Body", shark->gameObject());

    struct Sample {
        double time;  // seconds since the start
        float x;      // the shark's world x
        float turn;   // the body's turn about y
    };
    const Sample samples[] = {
        {1.9, 13 - 10 * 0.0025f, 0},  // default ease OutQuad: 1 - (1 - 0.95)^2
        {2.0, 13, 0},
        {2.25, 3 + 10 * 0.9844f, 180},  // the turn took 0.2 s; the way back runs the ease backwards
        {4.0, 3, 180},
        {4.25, 3 + 10 * 0.2344f, 360},  // OutQuad at 0.125: 1 - 0.875^2
    };
    for (const Sample& s : samples) {
        Until(s.time);
        SCOPED_TRACE(testing::Message() << "at " << Time::time << " s");
        EXPECT_NEAR(shark->gameObject()->position().x, s.x, 0.05f);
        EXPECT_NEAR(shark->gameObject()->position().y, 1, 1e-4f);
        EXPECT_LT(DegreesBetween(body->rotation(), QuatFromEuler({0, s.turn, 0})), 0.5f);
    }
    // Mid-turn the body is on its way, not yet about.
    Until(6.1);
    const float midTurn = DegreesBetween(body->rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_GT(midTurn, 20.0f);
    EXPECT_LT(midTurn, 170.0f);
}

TEST_F(ObstacleControllerTest, SharkWithoutABodyStillPatrols) {
    ObstacleController* shark = Hazard(ObstacleType::Shark);
    shark->movingEndValue = {0, 0, 4};
    Until(2.5);
    EXPECT_GT(shark->gameObject()->position().z, 3.0f);
}

TEST_F(ObstacleControllerTest, BombSlidesOnlyWhenMovingAndRelativeToItsParent) {
    GameObject* parent = scene().CreateObject("Lying");
    parent->SetPosition({0, 0, 10});
    parent->SetEulerAngles({0, 0, 90});
    ObstacleController* still = Hazard(ObstacleType::Bomb, {1, 0, 0}, parent);
    still->movingEndValue = {0, 2, 0};
    ObstacleController* bobbing = Hazard(ObstacleType::Bomb, {1, 0, 0}, parent);
    bobbing->isMoving = true;
    bobbing->movingEndValue = {0, 2, 0};

    struct Sample {
        double time;  // seconds since the start
        float y;      // the bobbing bomb's local y
    };
    for (const Sample& s : {Sample{2.0, 2}, Sample{4.0, 0}, Sample{6.0, 2}}) {
        Until(s.time);
        SCOPED_TRACE(testing::Message() << "at " << Time::time << " s");
        EXPECT_NEAR(bobbing->gameObject()->localPosition().y, s.y, 0.02f);
        EXPECT_NEAR(bobbing->gameObject()->localPosition().x, 1, 1e-4f);
        EXPECT_EQ(still->gameObject()->localPosition(), glm::vec3(1, 0, 0));
        EXPECT_EQ(still->gameObject()->localRotation(), glm::quat(1, 0, 0, 0));
    }
    // The slide runs along the parent's y axis, which points along world -x.
    EXPECT_NEAR(bobbing->gameObject()->position().x, -2, 0.02f);
    EXPECT_NEAR(bobbing->gameObject()->position().y, 1, 1e-4f);
}

TEST_F(ObstacleControllerTest, BuzzsawSpinsOnScaledTime) {
    struct Case {
        float timeScale;
        float degreesPerRealSecond;
    };
    for (const Case& c : {Case{1.0f, 270}, Case{0.5f, 135}}) {
        ReloadEmpty();
        Time::timeScale = c.timeScale;
        ObstacleController* saw = Hazard(ObstacleType::Buzzsaw);
        saw->gameObject()->SetEulerAngles({0, 90, 0});  // spins about its own z, wherever that points
        Frames(20);  // a third of a real second
        const glm::quat expected = QuatFromEuler({0, 90, 0}) * QuatFromEuler({0, 0, c.degreesPerRealSecond / 3});
        EXPECT_LT(DegreesBetween(saw->gameObject()->rotation(), expected), 0.05f) << "time scale " << c.timeScale;
    }
}

}  // namespace
}  // namespace tt::test
