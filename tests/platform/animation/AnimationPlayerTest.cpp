// The animation player: looping and one-shot clips, cross-fades over the rest pose, queued play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Log.h"
#include "tests/platform/animation/AnimationTestScene.h"

namespace tt::test {
namespace {

// Drives an AnimationPlayer on a small model through frames of known length and reads back clip
// times, weights and the poses of an arm and a head. Requests such as Play or CrossFade take
// effect on the player's state at once, while time, fades and the written pose advance with each
// call to Frames. The clips are so simple that a height or an angle translates directly into a
// weight or a clip time. A quarter second is exact in binary, so ends of clips and cycles fall
// exactly on a frame.
constexpr float kStep = 0.25f;  // frame length that keeps clip times exact

// Each test gets a fresh model whose arm rests at height 0 and whose head rests unrotated. These
// rest values are what the player falls back to where no clip has weight.
class AnimationPlayerTest : public AnimationTestScene {
protected:
    void SetUp() override {
        AnimationTestScene::SetUp();
        model = Make("Model");
        arm = Make("Arm", model, {1, 0, 0});
        head = Make("Head", model, {0, 2, 0});
        player = model->AddComponent<AnimationPlayer>();
        // Arm rises one unit per second, looping.
        player->AddClip(Clip(R"({ "name": "Raise", "loop": true, "length": 1,
            "parts": { "Arm": { "position": { "keys": [[0, [1, 0, 0]], [1, [1, 1, 0]]] } } } })"));
        // Head nods 40 degrees once.
        player->AddClip(Clip(R"({ "name": "Nod", "parts": { "Head": {
            "rotation": { "keys": [[0, [0, 0, 0]], [0.5, [40, 0, 0]]] } } } })"));
        // Low and High each hold the arm at one height, 1 and 3, so while they cross-fade the
        // arm's height is 1 + 2 * High's weight. Turn uses the rotation channel of the same part.
        player->AddClip(Clip(R"({ "name": "Low", "loop": true, "parts": { "Arm": { "position": { "keys": [[0, [1, 1, 0]]] } } } })"));
        player->AddClip(Clip(R"({ "name": "High", "loop": true, "parts": { "Arm": { "position": { "keys": [[0, [1, 3, 0]]] } } } })"));
        player->AddClip(Clip(R"({ "name": "Turn", "loop": true, "parts": { "Arm": { "rotation": { "keys": [[0, [0, 90, 0]]] } } } })"));
    }
    float ArmY() const { return arm->localPosition().y; }
    // Measured from the identity, which is the head's rest rotation. The angle has no sign, so it
    // tells how far the head turned but not which way.
    float HeadAngle() const { return AngleBetween(head->localRotation(), glm::quat(1, 0, 0, 0)); }

    GameObject* model = nullptr;
    GameObject* arm = nullptr;
    GameObject* head = nullptr;
    AnimationPlayer* player = nullptr;
};

TEST_F(AnimationPlayerTest, ALoopingClipWrapsAroundAndKeepsPlaying) {
    ASSERT_TRUE(player->Play("Raise"));
    Frames(1, kStep);
    EXPECT_NEAR(ArmY(), 0.25f, 1e-5);
    Frames(4, kStep);  // 1.25 s in
    EXPECT_NEAR(ArmY(), 0.25f, 1e-5);
    // The reported time is the wrapped one: 1.25 s into a 1 s loop reads 0.25.
    EXPECT_NEAR(player->ClipTime("Raise"), 0.25f, 1e-5);
    EXPECT_TRUE(player->IsPlaying("Raise"));
}

TEST_F(AnimationPlayerTest, AOneShotEndsAndHoldsItsLastPoseUntilReplaced) {
    player->Play("Nod");
    // Nod gives no length, so it ends at its last key, 0.5 s. One frame of 0.25 s is half of that,
    // hence 20 of the 40 degrees; the second frame lands exactly on the end.
    Frames(1, kStep);
    EXPECT_TRUE(player->IsPlaying("Nod"));
    EXPECT_NEAR(HeadAngle(), 20.0f, 1e-2);
    Frames(1, kStep);
    EXPECT_FALSE(player->IsPlaying("Nod"));
    EXPECT_FALSE(player->IsPlaying());
    Frames(3, kStep);
    EXPECT_NEAR(HeadAngle(), 40.0f, 1e-2) << "held at its end";

    player->Play("Raise");
    Frames(1, kStep);
    EXPECT_NEAR(HeadAngle(), 0.0f, 1e-2) << "a part the playing clip leaves alone goes back to rest";
    // The time is read before another frame runs, so the restart has to happen inside Play itself.
    player->Play("Nod");
    EXPECT_NEAR(player->ClipTime("Nod"), 0.0f, 1e-6) << "a finished one-shot plays again from its start";
}

TEST_F(AnimationPlayerTest, ACrossFadeMovesTheWeightsLinearlyAndDropsTheFadedClip) {
    player->Play("Low");
    Frames(1, kStep);
    player->CrossFade("High", 0.5f);
    struct Step {
        float high;  // High's weight after the step
        float y;     // the blended arm height: Low at 1, High at 3
    };
    // Each step is 0.125 s of a 0.5 s fade, so High gains a quarter per frame. After the first,
    // the height is 0.75 * 1 + 0.25 * 3 = 1.5.
    const Step steps[] = {{0.25f, 1.5f}, {0.5f, 2.0f}, {0.75f, 2.5f}, {1.0f, 3.0f}};
    for (const Step& s : steps) {
        Frames(1, 0.125f);
        EXPECT_NEAR(player->Weight("High"), s.high, 1e-5);
        EXPECT_NEAR(player->Weight("Low"), 1.0f - s.high, 1e-5);
        EXPECT_NEAR(ArmY(), s.y, 1e-4);
    }
    EXPECT_FALSE(player->IsPlaying("Low")) << "a clip faded to nothing stops";
    EXPECT_TRUE(player->IsPlaying("High"));
}

TEST_F(AnimationPlayerTest, ClipsBlendOverTheRestPose) {
    // High is alone here, so the weight it has not yet gained goes to the rest pose: 0.25 * 3 +
    // 0.75 * 0 = 0.75.
    player->CrossFade("High", 1.0f);
    Frames(1, kStep);
    EXPECT_NEAR(ArmY(), 0.75f, 1e-4) << "a quarter of the way from the rest height 0 to 3";

    player->Stop();
    player->CrossFade("Turn", 0.5f);
    Frames(1, kStep);
    EXPECT_NEAR(AngleBetween(arm->localRotation(), glm::quat(1, 0, 0, 0)), 45.0f, 0.1f);
    // The angle check above would accept a turn in either direction. Rotating the X axis settles
    // it: 45 degrees about Y takes it toward -Z.
    EXPECT_TRUE(Near(arm->localRotation() * glm::vec3(1, 0, 0), {0.70711f, 0, -0.70711f}, 1e-3f)) << "about Y";
}

// No frame runs between the requests and the time checks, so a restart would show up as a time of
// 0 instead of 0.5.
TEST_F(AnimationPlayerTest, CrossFadingToAPlayingClipCarriesOnWhereItIs) {
    player->Play("Raise");
    Frames(2, kStep);
    player->CrossFade("Raise", 0.5f);
    EXPECT_NEAR(player->ClipTime("Raise"), 0.5f, 1e-5);
    player->Play("Raise");
    EXPECT_NEAR(player->ClipTime("Raise"), 0.5f, 1e-5);
}

TEST_F(AnimationPlayerTest, QueuedClipsWaitForThePlayingOnesToComplete) {
    // Nothing plays: at once.
    player->PlayQueued("Raise");
    EXPECT_TRUE(player->IsPlaying("Raise"));

    // Behind a one-shot: when it ends.
    player->Play("Nod");
    // The preceding Play has replaced the looping Raise, so it is not playing until its queued
    // turn comes. Nod lasts two frames, and Raise starts in the very frame that finishes it.
    player->PlayQueued("Raise");
    EXPECT_FALSE(player->IsPlaying("Raise"));
    Frames(1, kStep);
    EXPECT_FALSE(player->IsPlaying("Raise"));
    Frames(1, kStep);
    EXPECT_TRUE(player->IsPlaying("Raise"));
    EXPECT_NEAR(player->ClipTime("Raise"), 0.0f, 1e-6) << "from its start";
    EXPECT_NEAR(player->Weight("Nod"), 0.0f, 1e-6);

    // Behind a loop: at the end of its cycle.
    player->Play("Raise");
    Frames(1, kStep);
    // Raise is 0.25 s into its 1 s cycle when Low is queued. Two frames bring it to 0.75, and the
    // third completes the cycle and hands over.
    player->PlayQueued("Low");
    Frames(2, kStep);
    EXPECT_FALSE(player->IsPlaying("Low"));
    Frames(1, kStep);
    EXPECT_TRUE(player->IsPlaying("Low"));
    EXPECT_FALSE(player->IsPlaying("Raise"));
}

TEST_F(AnimationPlayerTest, AQueuedCrossFadeFadesInFromTheHeldPose) {
    player->Play("Nod");
    player->CrossFadeQueued("Low", 0.5f);
    // The nod ends on the second frame, where Low starts at weight 0; its fade gains weight from
    // the next frame on. At weight 0.5 the held 40 degrees mix with the rest angle 0, since Low
    // does not move the head, which gives 20.
    Frames(2, kStep);
    EXPECT_TRUE(player->IsPlaying("Low"));
    EXPECT_NEAR(player->Weight("Low"), 0.0f, 1e-6);
    Frames(1, kStep);
    EXPECT_NEAR(player->Weight("Low"), 0.5f, 1e-5);
    EXPECT_NEAR(HeadAngle(), 20.0f, 0.05f) << "the finished nod fades out from where it holds";
}

TEST_F(AnimationPlayerTest, PlayNowStartsAFreshInstanceAndPlayDropsTheQueue) {
    player->Play("Raise");
    Frames(2, kStep);
    player->CrossFadeQueued("Raise", 0.5f, QueueMode::PlayNow);
    EXPECT_NEAR(player->ClipTime("Raise"), 0.0f, 1e-6) << "the newest instance starts over";
    Frames(1, kStep);
    EXPECT_NEAR(player->Weight("Raise"), 1.0f, 1e-5) << "the old instance fades out as the new one fades in";
    // The old instance has reached 0.75 s and the new one 0.25 s, each at weight 0.5, so the
    // height is 0.375 + 0.125 = 0.5. Weight adds up both instances of the name, which is why it
    // reads 1 above.
    EXPECT_NEAR(ArmY(), 0.5f * 0.75f + 0.5f * 0.25f, 1e-4);

    player->Play("Nod");
    player->PlayQueued("High");
    player->Play("Low");
    // These 1.5 s outlast both the nod and a full cycle of Low, so High would have started by now
    // had Play kept the queue.
    Frames(6, kStep);
    EXPECT_FALSE(player->IsPlaying("High"));
    EXPECT_TRUE(player->IsPlaying("Low"));
}

TEST_F(AnimationPlayerTest, TheDefaultClipPlaysOnTheFirstFrameAndUnknownNamesAreRefused) {
    player->defaultClip = "Raise";
    Frames(1, kStep);
    EXPECT_TRUE(player->IsPlaying("Raise"));
    EXPECT_NEAR(ArmY(), 0.25f, 1e-5);

    // Cleared so that the last line checked below comes from the refused requests.
    Log::Clear();
    EXPECT_FALSE(player->Play("Swim death"));
    EXPECT_FALSE(player->PlayQueued("Swim death"));
    EXPECT_TRUE(player->IsPlaying("Raise")) << "a refused request changes nothing";
    EXPECT_THAT(Log::Lines().back().text, ::testing::HasSubstr("no clip named \"Swim death\""));

    GameObject* other = Make("Other");
    auto* second = other->AddComponent<AnimationPlayer>();
    second->defaultClip = "Missing";
    Frames(1, kStep);
    EXPECT_FALSE(second->IsPlaying());
}

// The player must write only the channels its clips contain. If it also wrote rest positions, the
// moves made below by the game would be undone on the next frame.
TEST_F(AnimationPlayerTest, ChannelsNoClipMovesStayWithTheGame) {
    player->AddClip(Clip(R"({ "name": "Ghost", "loop": true, "parts": {
        "Head": { "rotation": { "keys": [[0, [10, 0, 0]]] } },
        "Missing/Part": { "rotation": { "keys": [[0, [10, 0, 0]]] } } } })"));
    player->Play("Ghost");
    model->SetLocalPosition({0, -3, 0});
    head->SetLocalPosition({0, 5, 0});
    Frames(2, kStep);
    EXPECT_TRUE(Near(model->localPosition(), {0, -3, 0}));
    EXPECT_TRUE(Near(head->localPosition(), {0, 5, 0})) << "only rotations of the head are animated";
    EXPECT_NEAR(HeadAngle(), 10.0f, 1e-2) << "a missing part does not stop the others";
}

}  // namespace
}  // namespace tt::test
