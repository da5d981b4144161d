// The mermaid's tail: the length rule with its score and reaction speed, death when it runs
// out, and the pickups she swims through.
#include "tests/mermaid/MermaidFixture.h"

#include "platform/storage/PreferenceStore.h"
#include "progress/SaveSystem.h"

namespace tt::test {
namespace {

using MermaidTailTest = MermaidFixture;

// The first frame applies the start length of 0.6, and the score is ten times the length with the
// fraction cut off, so 0.6 gives 6. Two additions of 0.5 then reach 1.6 and 16.
TEST_F(MermaidTailTest, StartLengthThenTwoStartLongerPurchases) {
    Build();
    Frames(1);
    EXPECT_FLOAT_EQ(tail->LengthMultiplier(), 0.6f);
    EXPECT_EQ(manager->score, 6);
    // The fixture builds the tail with the curve on, so false here proves that setting the length
    // switched it off.
    EXPECT_FALSE(tail->useLengthCurve);
    EXPECT_FLOAT_EQ(tail->reactionSpeed, 0.1f);
    // With no second argument the value is added to the current length; passing false sets the
    // length instead.
    mermaid->ChangeTailLength(0.5f);
    mermaid->ChangeTailLength(0.5f);
    EXPECT_FLOAT_EQ(tail->LengthMultiplier(), 1.6f);
    EXPECT_EQ(manager->score, 16);
    EXPECT_FLOAT_EQ(tail->reactionSpeed, 0.06f);
}

TEST_F(MermaidTailTest, ReactionSpeedAndScoreFollowTheLength) {
    Build();
    Frames(1);
    struct Case {
        float length;
        float reaction;
        int score;
    };
    // The lengths sit close to both changes of reaction speed: 0.5 still gives 0.3 while 0.55
    // gives 0.1, and 1.09 gives 0.1 while 1.1 gives 0.06. They also show the score being cut, not
    // rounded: 0.55 scores 5 and 1.09 scores 10.
    const Case cases[] = {
        {0.1f, 0.3f, 1}, {0.5f, 0.3f, 5}, {0.55f, 0.1f, 5}, {1.09f, 0.1f, 10}, {1.1f, 0.06f, 11}, {3.0f, 0.06f, 30},
    };
    for (const Case& c : cases) {
        // Turned on again for each case, so the check at the end of the loop tests this call and
        // not an earlier one.
        tail->SetUseLengthCurve(true);
        mermaid->ChangeTailLength(c.length, false);
        EXPECT_FLOAT_EQ(tail->LengthMultiplier(), c.length);
        EXPECT_FLOAT_EQ(tail->reactionSpeed, c.reaction) << "length " << c.length;
        EXPECT_EQ(manager->score, c.score) << "length " << c.length;
        EXPECT_FALSE(tail->useLengthCurve);
    }
    EXPECT_FALSE(mermaid->isDead) << "0.1 is still alive";
}

TEST_F(MermaidTailTest, ATailBelowATenthKillsAndTheScoreIsNotCorrected) {
    struct Case {
        const char* what;
        float from;
        float value;
        bool isAddition;
        int score;
    };
    // The score comes from the length before it is reset to 0. In the first case 0.12 - 0.05 =
    // 0.07 is below 0.1, so she dies with a score of 0.7 cut to 0. In the last, 0.3 - 0.85 = -0.55
    // gives -5.5, cut to -5, while the tail itself reads 0.
    const Case cases[] = {
        {"a push takes 0.05 from 0.12", 0.12f, -0.05f, true, 0},
        {"a hazard hit at 0.3 sets 0", 0.3f, 0.0f, false, 0},
        {"a loss past zero keeps its score, cut toward zero", 0.3f, -0.85f, true, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReloadEmpty();
        // The journal is emptied so that the single mission_failed event counted below belongs to
        // this case alone.
        Journal::Clear();
        Build();
        Frames(1);
        // She must be swimming first, or the inactive state checked after death would prove
        // nothing.
        mermaid->SetActive(true);
        mermaid->ChangeTailLength(c.from, false);
        mermaid->ChangeTailLength(c.value, c.isAddition);

        EXPECT_FLOAT_EQ(tail->LengthMultiplier(), 0.0f);
        EXPECT_EQ(manager->score, c.score);
        EXPECT_TRUE(mermaid->isDead);
        EXPECT_FALSE(mermaid->isActive);
        EXPECT_FALSE(mermaid->isSwerving);
        EXPECT_FALSE(follower->enabled() || follower->follow);
        EXPECT_EQ(Count("analytics", "event", "mission_failed"), 1u) << "the run is failed";
        // Taken before any frame runs after the death, so the whole drift is measured from here.
        glm::vec3 at = mermaid->gameObject()->position();
        Frames(1);
        EXPECT_TRUE(player->IsPlaying("Swim death"));
        // With the frame before it this makes 611 frames at 60 a second, about 10.2 s, just past
        // the end of the 10 s drift.
        Frames(610);
        glm::vec3 drift = mermaid->gameObject()->position() - at;
        EXPECT_NEAR(drift.x, 6.0f, 1e-3f) << "she drifts by (6, 0, -6) over 10 s, the follower no longer carries her";
        EXPECT_NEAR(drift.y, 0.0f, 1e-3f);
        EXPECT_NEAR(drift.z, -6.0f, 1e-3f);
    }
}

TEST_F(MermaidTailTest, PickupsAlongThePath) {
    Build();
    // In the path's order, 10 units apart, from 10 units past the start.
    glm::vec3 start = kPathPlace;
    // A handle turns false once its object is destroyed, which is how the checks below tell taken
    // things from those left standing.
    Handle<GameObject> pickup = Pickup(start + glm::vec3(0, 0, 10));
    Handle<GameObject> pearl = Volume("Pearl", "Pearl", start + glm::vec3(0, 0, 20));
    Handle<GameObject> hoop = Volume("Hoop", "Hoop", start + glm::vec3(0, 0, 30));
    Handle<GameObject> other = Volume("Weed", "Untagged", start + glm::vec3(0, 0, 40));
    Frames(1);
    mermaid->SetActive(true);
    Frames(180);  // 54 units at 18 per second: through all four

    EXPECT_GT(mermaid->gameObject()->position().z, start.z + 45);
    EXPECT_FALSE(pickup) << "the tail pickup is taken";
    // The start length of 0.6 plus 0.5 from the one pickup; the pearl, the hoop and the untagged
    // volume add no length.
    EXPECT_FLOAT_EQ(tail->LengthMultiplier(), 1.1f);
    EXPECT_EQ(manager->score, 11);
    EXPECT_FALSE(pearl) << "the pearl is taken";
    EXPECT_EQ(manager->pearlsCollected, 1) << "a pearl counts as she takes it, with no HUD to show it";
    EXPECT_TRUE(hoop) << "a hoop stays";
    EXPECT_TRUE(other);
    EXPECT_FLOAT_EQ(follower->speed, 18.0f);
}

TEST_F(MermaidTailTest, ATailPickupAddsMoreForEveryFourStrengthLevels) {
    // The gain is 0.5 plus 0.1 for each full four levels: level 7 holds one four and gives 0.6,
    // level 12 holds three and gives 0.8. The pairs 3 and 4, 7 and 8 stand on either side of a
    // step.
    const std::pair<int, float> cases[] = {{1, 0.5f}, {3, 0.5f}, {4, 0.6f}, {7, 0.6f}, {8, 0.7f}, {12, 0.8f}};
    for (auto [level, added] : cases) {
        SCOPED_TRACE("strength level " + std::to_string(level));
        ReloadEmpty();
        // Stored before the scene is built, so the level is in place when its first frames run.
        PreferenceStore::SetInt(SaveSystem::PPK_STRENGTH_LVL, level);
        Build();
        Handle<GameObject> pickup = Pickup(kPathPlace);  // where she stands before the start
        // She is never set active: the first frame moves her from where she was built to the
        // path's start, and the touch happens there.
        Frames(3);
        EXPECT_FALSE(pickup);
        EXPECT_NEAR(tail->LengthMultiplier(), 0.6f + added, 1e-6f);
    }
}

TEST_F(MermaidTailTest, AHoopInRushModeChangesNothingOfHers) {
    Build();
    Frames(1);
    // Follows the first frame because that frame sets the follow speed to 18, which would
    // otherwise replace the rush speed of 45.
    mermaid->RushMode(true);
    Handle<GameObject> hoop = Volume("Hoop", "Hoop", kPathPlace);
    Frames(3);
    EXPECT_TRUE(hoop);
    EXPECT_TRUE(mermaid->isRushMode);
    EXPECT_FLOAT_EQ(follower->speed, 45.0f);
    EXPECT_FLOAT_EQ(tail->LengthMultiplier(), 0.6f);
}

}  // namespace
}  // namespace tt::test
