// The finish: the mermaid's last jump, her seat on the rock, the unrolling of her tail and the
// result; the finish steps' lights, labels and measurement.
#include "tests/mermaid/FinishFixture.h"

#include <glm/gtc/epsilon.hpp>

#include "game/RegisterGame.h"
#include "platform/content/Template.h"
#include "platform/core/Euler.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/FinishCameraController.h"

namespace tt::test {
namespace {

using FinishTest = FinishFixture;

// Sets her off centre and active first, so that both the centring and the loss of steering have
// something to change. The speed becomes the base 18 times 2.2, which is 39.6.
TEST_F(FinishTest, LastJumpCentresSpeedsUpAndStopsTheSteering) {
    BuildFinish();
    Frames(1);
    mermaid->SetActive(true);
    follower->motionOffset = {3, 0};
    mermaid->LastJump();
    EXPECT_TRUE(mermaid->hasLastJumped);
    EXPECT_FALSE(mermaid->isSwerving);
    EXPECT_FLOAT_EQ(follower->speed, 18.0f * 2.2f);
    EXPECT_EQ(follower->motionOffset, glm::vec2(0.0f));
    EXPECT_FALSE(bubbles->activeSelf());
    // A full drag is held for ten steps; the offset would leave zero if the input still reached
    // the follower.
    axis = 1.0f;
    Steps(10);
    EXPECT_EQ(follower->motionOffset, glm::vec2(0.0f)) << "a drag no longer steers";
    EXPECT_TRUE(mermaid->isActive) << "she still swims to the rock";
}

// Follows one tail from arrival to the result: seated and capped, waiting for the tap, unrolling,
// then two seconds of pause. The score must stay what it was before arrival through all of it,
// although the tail's length changes several times.
TEST_F(FinishTest, ArrivalSeatsHerThenTheTailUnrollsAndDecides) {
    struct Case {
        float brought;   // tail length at arrival
        float seated;    // while she waits for the tap
        float unrolled;  // at the end of the animation
        float seconds;   // its duration
    };
    // The seated length is the brought one, at most 0.8. The unrolled length is 1.7 times the
    // brought one and takes 0.8 s per unit of it: 2.5 gives 4.25 in 2 s, and 0.2 gives 0.34 in
    // 0.16 s.
    const Case cases[] = {{2.5f, 0.8f, 4.25f, 2.0f}, {0.2f, 0.2f, 0.34f, 0.16f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("tail " + std::to_string(c.brought));
        ReloadEmpty();
        Journal::Clear();
        BuildFinish();
        Frames(1);
        mermaid->SetActive(true);
        mermaid->ChangeTailLength(c.brought, false);
        const int score = manager->score;
        mermaid->HasArrived();

        // The uncapped length has to be kept here, because the unrolling works from it: 1.7 times
        // the seated 0.8 would end at 1.36 instead of 4.25.
        EXPECT_FLOAT_EQ(mermaid->finalTailLength, c.brought);
        EXPECT_FLOAT_EQ(tail->LengthMultiplier(), c.seated);
        EXPECT_EQ(manager->score, score) << "the cap does not touch the score";
        EXPECT_FALSE(mermaid->isActive || mermaid->isSwerving || follower->enabled() || follower->follow);
        EXPECT_EQ(mermaid->gameObject()->position(), seat->position());
        EXPECT_EQ(follower->motionOffset, glm::vec2(0.0f));
        EXPECT_FLOAT_EQ(tail->reactionSpeed, 1.0f);
        EXPECT_FALSE(tail->animatePhysics);
        // Just over a second lets the idle clip take over and the model settle 3 below its parent,
        // while the mermaid's own object stays at the seat.
        Seconds(1.05f);
        EXPECT_TRUE(player->IsPlaying("SitOnRockIdle"));
        EXPECT_TRUE(glm::all(glm::epsilonEqual(mermaid->mermaidModel->localPosition(), glm::vec3(0, -3, 0), 1e-4f)));
        EXPECT_EQ(mermaid->gameObject()->position(), seat->position()) << "she stays seated";
        EXPECT_FLOAT_EQ(tail->LengthMultiplier(), c.seated) << "waiting for the tap";

        mermaid->FinishStepTailAnimation();
        EXPECT_TRUE(segment->updateWhenOffscreen);
        Frames(1);
        // One frame in, the tail is just past 0.4 on its way, wherever it sat.
        const float first = tail->LengthMultiplier();
        // The bounds need min and max because the long tail grows from 0.4 to 4.25, while the
        // short one shrinks from 0.4 to 0.34.
        EXPECT_GE(first, std::min(0.4f, c.unrolled));
        EXPECT_LE(first, std::max(0.4f, c.unrolled));
        // For a tail seated at 0.8 this allows 0.133 from 0.4, and for one seated at 0.2 it allows
        // 0.067, so a start from the seated length fails in both cases.
        EXPECT_LT(std::abs(first - 0.4f), std::abs(c.seated - 0.4f) / 3.0f) << "every measured tail starts at 0.4";
        Seconds(c.seconds);
        EXPECT_FLOAT_EQ(tail->LengthMultiplier(), c.unrolled);
        EXPECT_EQ(manager->score, score) << "the animation does not touch the score";
        // With the one extra frame above, about 1.92 s have passed since the unrolling ended; the
        // next 0.2 s cross the two second mark.
        Seconds(1.9f);
        EXPECT_EQ(Count("analytics", "event", "mission_complete"), 0u) << "the result waits 2 s";
        Seconds(0.2f);
        EXPECT_EQ(Count("analytics", "event", "mission_complete"), 1u);
        EXPECT_EQ(Count("analytics", "event", "mission_failed"), 0u);
    }
}

TEST_F(FinishTest, TheResultFollowsTheRewardMultiplier) {
    const struct {
        int multiplier;
        const char* event;
    } cases[] = {{0, "mission_failed"}, {1, "mission_complete"}, {4, "mission_complete"}};
    for (const auto& c : cases) {
        ReloadEmpty();
        BuildFinish();
        Frames(1);
        // Clearing after the first frame removes the start-up records, so the size of one below
        // counts just the result. Here the result is sent within the call, without the pause that
        // follows the animation.
        Journal::Clear();
        manager->run().SetMultiplier(c.multiplier);
        mermaid->TailFinishedCalculation();
        ASSERT_EQ(Journal::Channel("analytics").size(), 1u);
        EXPECT_EQ(Journal::Channel("analytics")[0]["event"], c.event) << "multiplier " << c.multiplier;
    }
}

// --- the finish steps ---

TEST_F(FinishTest, StaircaseHiddenAndLightsSwingingUntilTheMeasurement) {
    BuildFinish();
    Frames(1);
    EXPECT_EQ(EndingSceneController::Instance.Get(), ending);
    EXPECT_FALSE(steps->activeSelf());
    // Euler angles may come back as 315 for -45, so angles above 180 are folded to negative ones
    // before comparing.
    auto z = [](const Handle<GameObject>& light) {
        float angle = EulerFromQuat(light->rotation()).z;
        return angle > 180.0f ? angle - 360.0f : angle;
    };
    EXPECT_NEAR(z(ending->finishLight1), -45.0f, 1.0f);
    EXPECT_NEAR(z(ending->finishLight2), 45.0f, 1.0f);
    EXPECT_NEAR(z(ending->finishLight3), -50.0f, 1.0f);
    // Lights 1 and 2 cross in 5 s, in opposite directions, and light 3 needs 6 s. The checks fall
    // at 5, 6 and 10 s, the last being one full swing there and back for light 1.
    Seconds(5.0f);
    EXPECT_NEAR(z(ending->finishLight1), 45.0f, 1.0f);
    EXPECT_NEAR(z(ending->finishLight2), -45.0f, 1.0f);
    Seconds(1.0f);
    EXPECT_NEAR(z(ending->finishLight3), 50.0f, 1.0f);
    Seconds(4.0f);
    EXPECT_NEAR(z(ending->finishLight1), -45.0f, 1.0f) << "and back: yoyo, forever";
    EXPECT_FALSE(steps->activeSelf());

    ending->TurnOffLights();
    EXPECT_FALSE(ending->finishLight1->activeSelf() || ending->finishLight2->activeSelf() ||
                 ending->finishLight3->activeSelf());
}

TEST_F(FinishTest, StepsAreLabelledWithTheRewardTheyPay) {
    struct Case {
        int pearls;
        int step;
        const char* label;
    };
    // A label is the win reward of 100 plus twice the paid pearls times the step: 100 + 2 * 7 * 3
    // = 142 and 100 + 2 * 7 * 1 = 114. With no pearls, one is paid, so step 2 shows 100 + 2 * 1 *
    // 2 = 104.
    const Case cases[] = {{7, 3, "142"}, {7, 1, "114"}, {0, 2, "104"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pearls) + " pearls, step " + std::to_string(c.step));
        ReloadEmpty();
        BuildFinish();
        Frames(1);
        // Pearls must be taken before Activate, since the labels are read straight after it.
        for (int i = 0; i < c.pearls; ++i) manager->run().AddPearl(glm::vec3(0.0f));
        ending->Activate();
        EXPECT_EQ(Label(c.step), c.label) << "no pearl is paid as one";
        EXPECT_EQ(manager->pearlsCollected, c.pearls) << "the run's count stays what she took";
        // The originals are recorded once Activate has run; they are what a step returns to when
        // it loses the highlight.
        ASSERT_EQ(ending->originMaterials.size(), static_cast<size_t>(kSteps));
        for (int k = 0; k < kSteps; ++k) EXPECT_EQ(ending->originMaterials[k].get(), StepMaterial(k));
    }
}

TEST_F(FinishTest, TheLowestStepBelowTheTailIsTheMultiplier) {
    BuildFinish();
    Frames(1);
    ASSERT_EQ(TailHeight(), 0.0f) << "the cases below put midpoints exactly at the tail";
    ending->Activate();
    // Step k stands at height - k; it is reached when the tail hangs below height - k + 0.5.
    struct Case {
        const char* what;
        float height;
        int multiplier;
    };
    // The cases share one scene and run in order, each starting from the multiplier the last one
    // left. At height 1.5, step 2's midpoint is 1.5 - 2 + 0.5 = 0, level with the tail and so not
    // reached. At 2.75, step 3's is 0.25 and reached, but step 4's is -0.75.
    const Case cases[] = {
        {"no step reached", -0.75f, 1},
        {"the tail exactly on step 2's midpoint reaches only step 1", 1.5f, 1},
        {"past the midpoints of steps 2 and 3 in one frame", 2.75f, 3},
        {"the multiplier never climbs back", 0.0f, 3},
        {"down to the last step", 10.0f, 4},
    };
    bool anyReached = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        steps->SetPosition({0, c.height, 0});
        Frames(1);
        EXPECT_TRUE(steps->activeSelf());
        EXPECT_EQ(ending->rewardMultiplier, c.multiplier);
        EXPECT_EQ(manager->rewardMultiplier, c.multiplier);
        // This is step 1's own test, height - 1 + 0.5 above 0. It is remembered because a
        // multiplier of 1 means either that step 1 was reached or that nothing was, and only the
        // first lights a step.
        anyReached = anyReached || c.height - 0.5f > 0.0f;
        for (int k = 0; k < kSteps; ++k) {
            const bool highlighted = anyReached && k == c.multiplier;
            EXPECT_EQ(StepMaterial(k) == activeMaterial.get(), highlighted) << "step " << k;
            // A step passed on the way down must get its own material back, so at most one step is
            // lit at a time.
            if (!highlighted) {
                EXPECT_EQ(StepMaterial(k), ending->originMaterials[k].get()) << "step " << k;
            }
        }
    }
}

// --- the shipped finish content ---

class FinishContentTest : public FinishFixture {
protected:
    // Types and asset root are in place before a test body calls Load, which needs both to build a
    // template.
    void SetUp() override {
        FinishFixture::SetUp();
        RegisterEverything();  // the finish templates hold cameras and screens as well
        Assets::SetRoot(TT_SOURCE_DIR "/assets");
    }
    GameObject* Load(const std::string& file) { return Instantiate(*Assets::Load<Template>(file), nullptr); }
};

TEST_F(FinishContentTest, TheFinishAreaIsAStaircaseTheMeasurementCanRead) {
    GameObject* area = Load("templates/finish/finish_area.json");
    auto* finish = area->GetComponent<EndingSceneController>();
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(finish->finishSteps && finish->sittingPoint && finish->activeStepMaterial);
    ASSERT_TRUE(finish->finishLight1 && finish->finishLight2 && finish->finishLight3);
    GameObject* stairs = finish->finishSteps.Get();
    ASSERT_GE(stairs->childCount(), 11u) << "at least ten steps below the seat";
    for (size_t k = 0; k < stairs->childCount(); ++k) {
        GameObject* step = stairs->GetChild(k);
        SCOPED_TRACE(step->Path());
        EXPECT_NE(step->GetComponent<MeshRenderer>(), nullptr);
        // Step 0 is the top of the stairs: it needs a renderer but no label, and has no step above
        // it to compare with.
        if (k == 0) continue;
        EXPECT_NE(step->GetComponentInChildren<WorldLabel>(true), nullptr);
        // The child index serves as the multiplier and the lowest step reached wins, so the
        // children must be ordered from top to bottom.
        EXPECT_LT(step->position().y, stairs->GetChild(k - 1)->position().y) << "steps descend";
    }
    EXPECT_GT(finish->sittingPoint->position().y, stairs->GetChild(0)->position().y);
}

TEST_F(FinishContentTest, TheFinishCameraHasItsLightAndConfetti) {
    BuildFinish();
    GameObject* camera = Load("templates/finish/finish_camera.json");
    auto* finish = camera->GetComponent<FinishCameraController>();
    ASSERT_NE(finish, nullptr);
    ASSERT_TRUE(finish->firstLight && finish->confettiParticles);
    // The first frame shows that the confetti stays off by itself; the frame after PlayConfetti
    // gives the particle systems time to emit.
    Frames(1);
    EXPECT_FALSE(finish->confettiParticles->activeSelf());
    finish->PlayConfetti();
    Frames(1);
    // The burst may be spread over several particle systems, so their live particles are added up
    // before the comparison.
    size_t flying = 0;
    for (ParticleSystem* p : finish->confettiParticles->GetComponentsInChildren<ParticleSystem>())
        flying += p->particles().size();
    EXPECT_GT(flying, 100u) << "a burst, not a trickle";
}

}  // namespace
}  // namespace tt::test
