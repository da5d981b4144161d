// The tail chain: length scaling with its meshes, the same-frame length update, the length
// curve, lag behind a moving body by reaction speed, physics-step evaluation, animated input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/TailChainAnimator.h"
#include "platform/core/Log.h"
#include "tests/platform/animation/AnimationTestScene.h"

namespace tt::test {
namespace {

// Builds straight tails behind a body, moves, rotates or lengthens them, and measures the bones in
// world space. Changes of length reshape the chain inside the setter, so several tests read
// positions without running a frame. Lag, sway and clip input need frames, or physics steps when
// the tail is set to follow those. Where a test is about exact geometry over frames, a reaction
// speed of 1 takes the lag out of the result.
constexpr int kSegments = 4;  // the test tail: four segments of length 1 along -Z

// Bones are reached through the animator, so the first bone's parent is the body and is what the
// tests move to drag the tail.
class TailChainTest : public AnimationTestScene {
protected:
    // A body with a tail root half a unit behind it; each bone but the last carries a segment
    // mesh (its second child) centred on its segment.
    TailChainAnimator* MakeTail(glm::vec3 bodyPosition = glm::vec3(0.0f), const std::string& name = "Body") {
        GameObject* body = Make(name, nullptr, bodyPosition);
        GameObject* bone = Make("Tail", body, {0, 0, -0.5f});
        // The animator is added before the bones below it exist, so its chain can only be
        // collected after this point.
        auto* tail = bone->AddComponent<TailChainAnimator>();
        for (int i = 1; i <= kSegments; ++i) {
            // The next bone is created before the mesh, which makes it child 0 and the mesh child
            // 1. The length test looks the mesh up by that index.
            GameObject* next = Make("B" + std::to_string(i), bone, {0, 0, -1});
            GameObject* mesh = Make("Mesh", bone, {0, 0, -0.5f});
            mesh->SetLocalScale({0.5f, 0.5f, 1.0f});
            bone = next;
        }
        return tail;
    }
    static glm::vec3 Root(TailChainAnimator* tail) { return tail->Bones().front()->position(); }
    static float ChainLength(TailChainAnimator* tail) {
        float sum = 0.0f;
        auto& bones = tail->Bones();
        // Adding up the distances between neighbours gives the length along the chain, which a
        // bend does not shorten, unlike the distance from root to tip.
        for (size_t i = 1; i < bones.size(); ++i) sum += glm::length(bones[i]->position() - bones[i - 1]->position());
        return sum;
    }
};

TEST_F(TailChainTest, TheLengthMultiplierScalesTheChainAndItsMeshesAtOnce) {
    struct Case {
        float length;
        float widthFollows;
        float width;  // expected cross-section scale of the bones
    };
    // Above length 1 the width grows by its share of the extra length: 1 + 0.5 * 1.5 = 1.75. Below
    // 1 the expected values match the length raised to that share: 0.25 to the power 0.5 is 0.5,
    // and 0 gives 0, where the first rule would give 0.625 and 0.5.
    const Case cases[] = {
        {0.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 1.0f}, {2.5f, 0.5f, 1.75f}, {5.0f, 0.5f, 3.0f},
        {0.25f, 0.5f, 0.5f}, {2.5f, 1.0f, 2.5f}, {5.0f, 0.0f, 1.0f},
    };
    TailChainAnimator* tail = MakeTail();
    Frames(1);
    for (const Case& c : cases) {
        // Set before the length, because the setter reshapes the bones at once and the widths are
        // read straight after it.
        tail->widthFollowsLength = c.widthFollows;
        tail->SetLengthMultiplier(c.length);
        const glm::vec3 root = Root(tail);
        EXPECT_TRUE(Near(tail->EndBone()->position(), root + glm::vec3(0, 0, -kSegments * c.length)))
            << "length " << c.length << ", read right after setting it";
        GameObject* mesh = tail->Bones()[0]->GetChild(1);
        EXPECT_NEAR(mesh->lossyScale().z, c.length, 1e-4) << "the segment mesh spans its segment";
        // The factor 0.5 is the mesh's own cross-section scale, which the bone's width multiplies.
        EXPECT_NEAR(mesh->lossyScale().x, 0.5f * c.width, 1e-4) << "length " << c.length;
        EXPECT_TRUE(Near(mesh->position(), root + glm::vec3(0, 0, -0.5f * c.length))) << "centred on it";
        // Further frames must not apply the scale again on top of itself.
        Frames(2);
        EXPECT_TRUE(Near(tail->EndBone()->position(), root + glm::vec3(0, 0, -kSegments * c.length)))
            << "length " << c.length << " holds over frames";
    }
    EXPECT_EQ(tail->EndBone()->name, "B4");
    // Negative lengths are clamped to 0.
    tail->SetLengthMultiplier(-1.0f);
    EXPECT_FLOAT_EQ(tail->LengthMultiplier(), 0.0f);
}

TEST_F(TailChainTest, TheLengthIsKeptAlongABentChain) {
    TailChainAnimator* tail = MakeTail();
    tail->reactionSpeed = 0.1f;
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        tail->Bones().front()->parent()->SetPosition({0.3f * static_cast<float>(i + 1), 0, 0});
        Frames(1);
    }
    // Takes away the offset of a straight tail, so what remains is the bend. Without a real bend
    // the length check below would prove nothing beyond the straight case.
    ASSERT_GT(glm::length(tail->EndBone()->position() - Root(tail) - glm::vec3(0, 0, -kSegments)), 0.1f)
        << "the tail is bent";
    tail->SetLengthMultiplier(2.0f);
    EXPECT_NEAR(ChainLength(tail), 2.0f * kSegments, 1e-3);
}

// What the finish does: a tween sets the length during the frame and the steps read the tail
// end after all updates.
struct Grower : Component {
    TailChainAnimator* tail = nullptr;
    float length = 0.4f;
    float measuredY = 0.0f;
    // Raises the length before it is used, so the first frame already works with 0.5 and not 0.4.
    void Update() override {
        length += 0.1f;
        tail->SetLengthMultiplier(length);
    }
    // The end bone's parent is B3, three segments from the root. Reading it here, after the Update
    // calls, shows whether the new length has already reached the bones.
    void LateUpdate() override { measuredY = tail->EndBone()->parent()->position().y; }
};

TEST_F(TailChainTest, ATailEndReadAfterAllUpdatesHasTheLengthSetInThatFrame) {
    TailChainAnimator* tail = MakeTail();
    tail->reactionSpeed = 1.0f;
    // Turning the body by -90 degrees about X points the tail's -Z at -Y, so lengths can be read
    // as differences in height.
    tail->Bones().front()->parent()->SetLocalEulerAngles({-90, 0, 0});  // the tail hangs down
    auto* grower = tail->gameObject()->AddComponent<Grower>();
    grower->tail = tail;
    for (int frame = 0; frame < 5; ++frame) {
        Frames(1);
        // In the first frame the length is 0.5, so B3 hangs 3 * 0.5 = 1.5 below the root.
        EXPECT_NEAR(grower->measuredY, Root(tail).y - (kSegments - 1) * grower->length, 1e-4) << "frame " << frame;
    }
}

// The curve changes only how growth is shared out: at multiplier 3 the four segments still add up
// to 12. Both setters act at once, so no frame is needed between the changes.
TEST_F(TailChainTest, TheLengthCurveGivesTheGrowthToTheSegmentsNearTheBody) {
    TailChainAnimator* tail = MakeTail();
    tail->SetUseLengthCurve(true);
    tail->SetLengthMultiplier(3.0f);
    auto& bones = tail->Bones();
    auto segment = [&](size_t k) { return glm::length(bones[k + 1]->position() - bones[k]->position()); };
    EXPECT_NEAR(ChainLength(tail), 3.0f * kSegments, 1e-3) << "the chain still totals the multiplier";
    EXPECT_GT(segment(0), segment(1));
    EXPECT_GT(segment(2), segment(3));
    EXPECT_GT(segment(3), 1.0f) << "the tip grows too, only less";

    tail->SetLengthMultiplier(0.5f);
    for (size_t k = 0; k < kSegments; ++k) EXPECT_NEAR(segment(k), 0.5f, 1e-4) << "shrinking stays even";
    tail->SetLengthMultiplier(3.0f);
    tail->SetUseLengthCurve(false);
    for (size_t k = 0; k < kSegments; ++k) EXPECT_NEAR(segment(k), 3.0f, 1e-4) << "off: even again";
}

TEST_F(TailChainTest, ASlowerReactionSpeedLagsFurtherBehindAMovingBodyAndSettles) {
    const float speeds[] = {0.06f, 0.3f, 1.0f};
    std::vector<TailChainAnimator*> tails;
    for (int i = 0; i < 3; ++i) {
        // The bodies stand 50 apart along Z and move along X, so the lag in X can be compared
        // between tails directly.
        tails.push_back(MakeTail({0, 0, 50.0f * static_cast<float>(i)}, "Body" + std::to_string(i)));
        tails.back()->reactionSpeed = speeds[i];
    }
    Frames(1);
    // How far the tip trails the root along the direction of travel; a straight tail gives 0.
    auto lag = [&](int i) { return Root(tails[i]).x - tails[i]->EndBone()->position().x; };
    for (int frame = 0; frame < 30; ++frame) {
        for (auto* tail : tails) {
            GameObject* body = tail->Bones().front()->parent();
            body->SetPosition(body->position() + glm::vec3(0.1f, 0, 0));  // 6 units per second sideways
        }
        Frames(1);
    }
    EXPECT_GT(lag(0), lag(1) + 0.2f);
    EXPECT_GT(lag(1), 0.05f);
    EXPECT_NEAR(lag(2), 0.0f, 1e-4) << "reaction speed 1 is a rigid tail";
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ChainLength(tails[i]), kSegments, 1e-3) << "lagging never stretches";

    // With the bodies at rest, even the slowest tail must come back to a straight line behind its
    // root.
    Frames(300);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Near(tails[i]->EndBone()->position(), Root(tails[i]) + glm::vec3(0, 0, -kSegments), 1e-3f))
            << "at rest again, speed " << speeds[i];
}

TEST_F(TailChainTest, AnimatingWithPhysicsEvaluatesInThePhysicsStepOnly) {
    TailChainAnimator* perFrame = MakeTail({0, 0, 0}, "A");
    TailChainAnimator* withPhysics = MakeTail({0, 0, 50}, "B");
    perFrame->reactionSpeed = withPhysics->reactionSpeed = 0.3f;
    withPhysics->animatePhysics = true;
    // Frames of 0.01 s are shorter than a physics step, so a frame can pass without one. That
    // separates the two tails after the jump: one reacts in the next frame, the other waits for
    // the step.
    Frames(2, 0.01f);
    for (auto* tail : {perFrame, withPhysics}) {
        GameObject* body = tail->Bones().front()->parent();
        body->SetPosition(body->position() + glm::vec3(1, 0, 0));
    }
    Frames(1, 0.01f);  // no physics step yet: the chain rides along with its body
    EXPECT_NEAR(withPhysics->EndBone()->position().x, Root(withPhysics).x, 1e-4);
    EXPECT_LT(perFrame->EndBone()->position().x, Root(perFrame).x - 0.01f);
    Frames(1, 0.01f);  // the physics step
    EXPECT_LT(withPhysics->EndBone()->position().x, Root(withPhysics).x - 0.01f);
}

TEST_F(TailChainTest, TheChainFollowsRotationsAClipGivesItsBones) {
    TailChainAnimator* tail = MakeTail();
    tail->reactionSpeed = 1.0f;
    auto* player = tail->Bones().front()->parent()->AddComponent<AnimationPlayer>();
    player->AddClip(Clip(R"({ "name": "Curl", "loop": true, "parts": {
        "Tail": { "rotation": { "keys": [[0, [0, 90, 0]]] } },
        "Tail/B1/B2": { "rotation": { "keys": [[0, [0, -90, 0]]] } } } })"));
    player->Play("Curl");
    Frames(3);
    // The tail's 90 degrees about Y turn its first two segments toward -X. The -90 at B2 cancels
    // that, so the last two run along -Z again, which puts the tip at (-2, 0, -2).
    EXPECT_TRUE(Near(tail->EndBone()->position(), Root(tail) + glm::vec3(-2, 0, -2), 1e-3f));
}

TEST_F(TailChainTest, SwayWavesTheTailFromSideToSide) {
    TailChainAnimator* tail = MakeTail();
    tail->reactionSpeed = 1.0f;
    tail->swayAxis = {0, 1, 0};
    tail->swayAmplitude = 60.0f;
    tail->swayFrequency = 1.0f;
    // Both extremes start at the straight position, so each moves only if the tip really swings to
    // that side.
    float lowest = 0.0f, highest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        float x = tail->EndBone()->position().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // Asserted in each frame, so the swing must not stretch the chain at any moment, and the
        // loop stops at the first frame that does.
        ASSERT_NEAR(ChainLength(tail), kSegments, 1e-3);
    }
    EXPECT_LT(lowest, -0.5f);
    EXPECT_GT(highest, 0.5f);
}

TEST_F(TailChainTest, AnExplicitBoneListMustRunFromParentToChild) {
    TailChainAnimator* tail = MakeTail();
    GameObject* root = tail->gameObject();
    tail->bones = {root, root->Find("B1"), root->Find("B1/B2")};
    // The listed bones define the chain, so it ends at B2 although B3 and B4 hang below it.
    EXPECT_EQ(tail->EndBone(), root->Find("B1/B2"));

    TailChainAnimator* broken = MakeTail({0, 0, 50}, "Other");
    GameObject* other = broken->gameObject();
    // Leaves out B2, so B3 is not a direct child of the entry before it. The chain is cut there,
    // keeps the valid bones up to B1 and logs the reason.
    broken->bones = {other, other->Find("B1"), other->Find("B1/B2/B3")};
    Log::Clear();
    EXPECT_EQ(broken->EndBone(), other->Find("B1"));
    EXPECT_THAT(Log::Lines().back().text, ::testing::HasSubstr("child of the one before"));
}

}  // namespace
}  // namespace tt::test
