// The animation layer as content authors and the game use it: a small mermaid scene file with
// a clip list, an arm rig and a tail, driven by the calls the game makes; and broken files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/ArmRig.h"
#include "platform/animation/RegisterAnimation.h"
#include "platform/animation/RigBuilder.h"
#include "platform/animation/TailChainAnimator.h"
#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "tests/platform/animation/AnimationTestScene.h"

namespace tt::test {
namespace {

class AnimationContentTest : public AnimationTestScene {
protected:
    void SetUp() override {
        AnimationTestScene::SetUp();
        Assets::SetRoot(TT_SOURCE_DIR "/tests/fixtures/animation");
        Assets::ClearCache();
        RegisterTemplateLoader();
        RegisterAnimationTypes();
    }
};

TEST_F(AnimationContentTest, AnAuthoredMermaidAnswersTheGamesCalls) {
    PopulateScene(scene(), "scenes/mermaid.json");
    GameObject* mermaid = scene().Find("Mermaid");
    GameObject* model = scene().Find("Mermaid/Model");
    auto* tail = mermaid->GetComponentInChildren<TailChainAnimator>();
    auto* player = model->GetComponent<AnimationPlayer>();
    auto* rigBuilder = mermaid->GetComponent<RigBuilder>();
    auto* armsRig = model->GetComponent<ArmRig>();
    ASSERT_TRUE(tail && player && rigBuilder && armsRig);
    Frames(1);
    EXPECT_TRUE(player->IsPlaying("Swim")) << "the default clip";
    EXPECT_FLOAT_EQ(tail->LengthMultiplier(), 0.6f);
    EXPECT_EQ(tail->EndBone()->name, "Fin");

    // The tail rule: length, reaction speed, curve off.
    tail->SetUseLengthCurve(false);
    tail->SetLengthMultiplier(1.6f);
    tail->reactionSpeed = 0.1f;
    Frames(10);
    const auto& bones = tail->Bones();
    float length = 0.0f;
    for (size_t i = 1; i < bones.size(); ++i) length += glm::length(bones[i]->position() - bones[i - 1]->position());
    EXPECT_NEAR(length, 1.6f * 1.2f, 1e-3);

    // Pushing a net: arms up, then down with the builder off.
    rigBuilder->SetEnabled(true);
    armsRig->weight = 1.0f;
    Frames(1);
    EXPECT_TRUE(Near(scene().Find("Mermaid/Model/Torso/ShoulderL/ElbowL/HandL")->position(),
                     scene().Find("Net/Grip")->position(), 1e-3f));
    rigBuilder->SetEnabled(false);
    armsRig->weight = 0.0f;

    // Death, then the finish's seated idle, queued at once and again behind itself.
    player->Play("Swim death");
    Frames(1);
    EXPECT_TRUE(player->IsPlaying("Swim death"));
    player->CrossFadeQueued("SitOnRockIdle", 0.1f, QueueMode::PlayNow);
    tail->reactionSpeed = 1.0f;
    tail->animatePhysics = false;
    Frames(10);
    EXPECT_TRUE(player->IsPlaying("SitOnRockIdle"));
    EXPECT_FALSE(player->IsPlaying("Swim death"));
    player->CrossFadeQueued("SitOnRockIdle", 0.0f);
    Frames(1);
    EXPECT_TRUE(player->IsPlaying("SitOnRockIdle"));

    // The finish steps measure the parent of the end bone as the tail unrolls.
    float before = tail->EndBone()->parent()->position().y;
    tail->SetLengthMultiplier(3.0f);
    EXPECT_LT(tail->EndBone()->parent()->position().y, before - 1.0f);
}

TEST_F(AnimationContentTest, BrokenFilesNameTheFileAndThePath) {
    struct Case {
        const char* file;
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"scenes/broken_tail.json", "/objects/0/components/0/reactionSpeed", "number"},
        {"scenes/broken_arm.json", "/objects/0/components/0/arms/0/shoulder", "Model/NoSuchShoulder"},
        {"scenes/broken_clip.json", "/objects/0/components/0/clips/0", "clips/broken.json"},
    };
    for (const Case& c : cases) {
        Replace("broken");
        try {
            PopulateScene(scene(), c.file);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_THAT(e.reason(), ::testing::HasSubstr(c.reason)) << e.what();
        }
    }
}

}  // namespace
}  // namespace tt::test
