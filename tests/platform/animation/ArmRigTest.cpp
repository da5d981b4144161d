// Arm rigs: two-bone reaching at weight 1, the animated pose at 0, and the rig builder's switch.
#include <gtest/gtest.h>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/ArmRig.h"
#include "platform/animation/RigBuilder.h"
#include "tests/platform/animation/AnimationTestScene.h"

namespace tt::test {
namespace {

// An arm hanging straight down from the shoulder: two bones of length 1.
class ArmRigTest : public AnimationTestScene {
protected:
    // The body puts the shoulder at (0.5, 5, 0) in the world, with the elbow and hand straight
    // below it. Target and hint have no parent, so moving the arm never moves them. The arm entry
    // lists shoulder, elbow, hand, target and hint, in that order; the hint starts out null.
    void SetUp() override {
        AnimationTestScene::SetUp();
        body = Make("Body", nullptr, {0, 5, 0});
        shoulder = Make("Shoulder", body, {0.5f, 0, 0});
        elbow = Make("Elbow", shoulder, {0, -1, 0});
        hand = Make("Hand", elbow, {0, -1, 0});
        target = Make("Target");
        hint = Make("Hint");
        rig = body->AddComponent<ArmRig>();
        rig->arms.push_back({shoulder, elbow, hand, target, nullptr});
        builder = body->AddComponent<RigBuilder>();
    }
    glm::vec3 ShoulderPosition() const { return shoulder->position(); }
    // Where the hand is in the animated pose. It holds while no clip turns the shoulder or elbow.
    glm::vec3 Hanging() const { return ShoulderPosition() + glm::vec3(0, -2, 0); }

    GameObject *body = nullptr, *shoulder = nullptr, *elbow = nullptr, *hand = nullptr, *target = nullptr,
               *hint = nullptr;
    ArmRig* rig = nullptr;
    RigBuilder* builder = nullptr;
};

TEST_F(ArmRigTest, AtWeightOneTheHandReachesTheTargetWithTheBonesUnstretched) {
    struct Case {
        const char* what;
        glm::vec3 offset;  // target from the shoulder
        bool useHint;
    };
    // Every target is closer than the arm's full reach of 2, so the hand can get there exactly.
    // The fourth one lies on the line of the straight arm, where shoulder, elbow, hand and target
    // define no plane to bend in, and the rig has to find one itself.
    const Case cases[] = {
        {"in front, bent", {0, -1, 1}, false},
        {"to the side, bent", {1.2f, -0.4f, 0.3f}, false},
        {"close to the shoulder", {0, -0.3f, 0.2f}, false},
        {"straight up from a straight arm", {0, 1.5f, 0}, false},
        {"with a hint behind", {0.5f, -1.2f, 0.4f}, true},
    };
    for (const Case& c : cases) {
        target->SetPosition(ShoulderPosition() + c.offset);
        hint->SetPosition(ShoulderPosition() + glm::vec3(0, -1, -5));
        rig->arms[0].hint = c.useHint ? hint : nullptr;
        rig->weight = 1.0f;
        Frames(1);
        EXPECT_TRUE(Near(hand->position(), target->position(), 1e-3f)) << c.what;
        // Checking both bone lengths rules out reaching the target by moving the joints apart.
        EXPECT_NEAR(glm::length(elbow->position() - ShoulderPosition()), 1.0f, 1e-4) << c.what;
        EXPECT_NEAR(glm::length(hand->position() - elbow->position()), 1.0f, 1e-4) << c.what;
        if (c.useHint) {
            // This target lies in front of the shoulder, at z +0.4, so an elbow behind the
            // shoulder can be put down to the hint.
            EXPECT_LT(elbow->position().z, ShoulderPosition().z) << "the elbow bends toward the hint";
        }
    }
}

TEST_F(ArmRigTest, ATargetOutOfReachGetsAStraightArmPointingAtIt) {
    // The target is 10 away in the direction (0.6, 0, 0.8). With a reach of 2 the hand stops at
    // (1.2, 0, 1.6).
    target->SetPosition(ShoulderPosition() + glm::vec3(6, 0, 8));
    rig->weight = 1.0f;
    Frames(1);
    EXPECT_TRUE(Near(hand->position(), ShoulderPosition() + glm::vec3(1.2f, 0, 1.6f), 1e-3f));
}

TEST_F(ArmRigTest, TheWeightBlendsFromTheAnimatedPose) {
    target->SetPosition(ShoulderPosition() + glm::vec3(0, -1, 1));
    rig->weight = 0.0f;
    Frames(1);
    EXPECT_TRUE(Near(hand->position(), Hanging()));

    rig->weight = 1.0f;
    Frames(1);
    ASSERT_TRUE(Near(hand->position(), target->position(), 1e-3f));
    rig->weight = 0.5f;
    // Several frames at half weight expose a rig that blends from its own last result: the
    // remaining distance would shrink with each frame. It must start from the animated pose each
    // time.
    Frames(3);
    float half = glm::length(hand->position() - target->position());
    EXPECT_GT(half, 0.05f) << "halfway, not creeping to the target frame by frame";
    EXPECT_LT(half, glm::length(Hanging() - target->position()));
    rig->weight = 0.0f;
    Frames(1);
    // No player writes the arm in this test, so the rig itself has to restore the pose it started
    // from.
    EXPECT_TRUE(Near(hand->position(), Hanging())) << "back to the animated pose";
}

TEST_F(ArmRigTest, TheRigReachesFromWhatTheAnimationPlays) {
    // A clip swings the arm forward; at weight 0 the rig leaves that pose alone.
    auto* player = body->AddComponent<AnimationPlayer>();
    player->AddClip(Clip(R"({ "name": "Swing", "loop": true,
        "parts": { "Shoulder": { "rotation": { "keys": [[0, [-90, 0, 0]]] } } } })"));
    player->Play("Swing");
    target->SetPosition(ShoulderPosition() + glm::vec3(1, -1, 0));
    Frames(1);
    // Turning the shoulder by -90 degrees about X swings the hanging arm from (0, -2, 0) to (0, 0,
    // 2).
    EXPECT_TRUE(Near(hand->position(), ShoulderPosition() + glm::vec3(0, 0, 2), 1e-3f));
    rig->weight = 1.0f;
    Frames(2);
    EXPECT_TRUE(Near(hand->position(), target->position(), 1e-3f));
    rig->weight = 0.0f;
    Frames(1);
    EXPECT_TRUE(Near(hand->position(), ShoulderPosition() + glm::vec3(0, 0, 2), 1e-3f));
}

TEST_F(ArmRigTest, TheRigBuilderSwitchedOffStopsTheWholeRig) {
    target->SetPosition(ShoulderPosition() + glm::vec3(0, -1, 1));
    rig->weight = 1.0f;
    Frames(1);
    ASSERT_TRUE(Near(hand->position(), target->position(), 1e-3f));
    // The hand is checked before another frame runs, so switching off must restore the pose
    // immediately. The weight stays at 1, which is why switching on again is enough to make the
    // arm reach on the next frame.
    builder->SetEnabled(false);
    EXPECT_TRUE(Near(hand->position(), Hanging())) << "switching off gives the arms back to the animation";
    Frames(2);
    EXPECT_TRUE(Near(hand->position(), Hanging()));
    builder->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(Near(hand->position(), target->position(), 1e-3f));
}

TEST_F(ArmRigTest, AnArmWithMissingPartsIsSkipped) {
    // The incomplete arm shares its shoulder and hand with the complete one, so even a partial
    // attempt to solve it could pull the hand off the target.
    rig->arms.push_back({shoulder, nullptr, hand, target, nullptr});
    target->SetPosition(ShoulderPosition() + glm::vec3(0, -1, 1));
    rig->weight = 1.0f;
    Frames(1);
    EXPECT_TRUE(Near(hand->position(), target->position(), 1e-3f)) << "the complete arm still reaches";
}

}  // namespace
}  // namespace tt::test
