// The playtest bot's choice of lane: what it steers for, what it keeps clear of, and when it
// pushes through a net, on hand-made views of the path ahead.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/AutoplayPlan.h"

namespace tt::test {
namespace {

using autoplay::ChooseLane;
using autoplay::Lane;
using autoplay::PlanWeights;
using autoplay::Swimmer;
using autoplay::Thing;
using autoplay::ThingKind;

// Distinct owners for the hazards and nets of a fixture.
const int kOwners[4] = {};

Thing Make(ThingKind kind, float ahead, float offset, float halfWidth, float health = 0.0f, int owner = 0) {
    Thing t;
    t.kind = kind;
    t.ahead = ahead;
    t.offset = offset;
    t.halfWidth = halfWidth;
    t.halfLength = kind == ThingKind::Net ? 0.2f : halfWidth;
    t.health = health;
    t.owner = &kOwners[owner];
    return t;
}
Thing Pickup(float ahead, float offset) { return Make(ThingKind::TailPickup, ahead, offset, 1.0f); }
Thing Pearl(float ahead, float offset) { return Make(ThingKind::Pearl, ahead, offset, 0.8f); }
Thing Bomb(float ahead, float offset, int owner = 1) { return Make(ThingKind::Hazard, ahead, offset, 1.15f, 0.0f, owner); }
// A net of `health` across the path from `left` to `right`.
Thing Net(float ahead, float left, float right, float health) {
    return Make(ThingKind::Net, ahead, (left + right) * 0.5f, (right - left) * 0.5f, health, 2);
}

Swimmer At(float offset, float tail = 0.6f) {
    Swimmer s;
    s.offset = offset;
    s.lane = offset;
    s.tail = tail;
    return s;
}

TEST(AutoplayPlan, NetCostIsATenthOfItsHealthAndMustLeaveATail) {
    const PlanWeights w;
    EXPECT_FLOAT_EQ(autoplay::NetCost(10.0f, w), 1.0f);
    EXPECT_FLOAT_EQ(autoplay::NetCost(30.0f, w), 3.0f);
    EXPECT_FLOAT_EQ(autoplay::NetCost(-5.0f, w), 0.0f);
    // A tail of 1.0 dies in a net of 10 (the tail falls below 0.1 before it breaks).
    EXPECT_FALSE(autoplay::CanPushThrough(1.0f, 10.0f, w));
    EXPECT_TRUE(autoplay::CanPushThrough(1.2f, 10.0f, w));
    EXPECT_TRUE(autoplay::CanPushThrough(0.6f, 0.0f, w));
}

TEST(AutoplayPlan, ChoosesLanes) {
    struct Case {
        std::string name;
        Swimmer swimmer;
        std::vector<Thing> ahead;
        float lo, hi;  // where the chosen lane must lie
        bool dies;
    };
    Swimmer rushing = At(0.0f, 2.0f);
    rushing.rushSeconds = 3.0f;
    Swimmer drifting = At(0.0f, 2.0f);
    Thing shark = Bomb(18.0f, 4.0f);
    shark.halfWidth = 1.9f;
    shark.offsetSpeed = -4.0f;  // patrols toward her: at 0 when she gets there
    Thing patrol = Bomb(30.0f, -7.0f);  // a shark seen sweeping from -7 to 1, now at the left end
    patrol.halfWidth = 1.9f;
    patrol.swept = true;
    patrol.sweepLow = -7.0f;
    patrol.sweepHigh = 1.0f;
    const Thing hoop = Make(ThingKind::Hoop, 20.0f, 4.0f, 1.3f);
    const std::vector<Thing> hoopOrPearls = {hoop, Pearl(19.0f, -4.0f), Pearl(22.0f, -4.0f)};
    const std::vector<Case> cases = {
        {"nothing ahead: she stays", At(2.0f), {}, 2.0f, 2.0f, false},
        {"a tail pickup on the right", At(0.0f), {Pickup(25.0f, 5.0f)}, 4.2f, 5.8f, false},
        {"a line of pearls on the left", At(0.0f), {Pearl(15, -4), Pearl(18, -4), Pearl(21, -4)}, -4.6f, -3.4f, false},
        {"a tail pickup beats pearls", At(0.0f), {Pearl(20, -5), Pearl(23, -5), Pickup(21.0f, 5.0f)}, 4.2f, 5.8f, false},
        {"a bomb in her lane: she leaves it", At(0.0f), {Bomb(20.0f, 0.0f)}, -9.0f, -2.0f, false},
        {"keeps clear of a bomb by her pickup", At(0.0f), {Pickup(30.0f, 3.0f), Bomb(30.0f, 0.0f)}, 2.5f, 3.7f, false},
        {"rush mode smashes the bomb: she stays", rushing, {Bomb(20.0f, 0.0f)}, 0.0f, 0.0f, false},
        {"a net she cannot pay for: round it", At(0.0f, 0.6f), {Net(20.0f, -9.0f, 3.0f, 15.0f), Pickup(30.0f, -4.0f)}, 3.5f, 9.0f, false},
        {"a net she can pay for, a pickup behind", At(-4.0f, 4.0f), {Net(20.0f, -9.5f, 9.5f, 5.0f), Pickup(30.0f, -4.0f)}, -4.8f, -3.2f, false},
        {"a pickup first makes the net affordable", At(0.0f, 0.6f), {Pickup(10.0f, 2.0f), Net(28.0f, -9.5f, 9.5f, 8.0f)}, 1.2f, 2.8f, false},
        {"a net across the path she cannot pay for", At(0.0f, 0.6f), {Net(20.0f, -9.5f, 9.5f, 15.0f)}, -9.0f, 9.0f, true},
        {"a shark patrolling into her lane: she dodges where it goes", drifting, {shark}, -9.0f, -2.8f, false},
        {"clear of the whole range a shark patrols", At(0.0f, 2.0f), {patrol}, 3.8f, 9.0f, false},
        {"a hoop fills the rush meter", At(0.0f), hoopOrPearls, 3.2f, 4.8f, false},
        {"in rush mode a hoop is worth nothing", rushing, hoopOrPearls, -4.6f, -3.4f, false},
    };
    for (const Case& c : cases) {
        const Lane lane = ChooseLane(c.swimmer, c.ahead, PlanWeights{});
        EXPECT_GE(lane.offset, c.lo - 1e-4f) << c.name;
        EXPECT_LE(lane.offset, c.hi + 1e-4f) << c.name;
        EXPECT_EQ(lane.dies, c.dies) << c.name;
    }
}

TEST(AutoplayPlan, GoesRoundABombForThePickupBehindIt) {
    const Lane lane = ChooseLane(At(0.0f, 2.0f), {Bomb(12.0f, 0.0f), Pickup(30.0f, 0.0f)}, PlanWeights{});
    EXPECT_GE(std::abs(lane.offset), 1.15f + 0.45f + 0.45f);
    EXPECT_GT(lane.score, 0.0f);  // the plan comes back for the pickup
}

TEST(AutoplayPlan, AHazardHitCostsTheTailAboveTheStubAndKillsAStub) {
    const PlanWeights w;
    const std::vector<Thing> bomb = {Bomb(15.0f, 0.0f)};
    const Lane longTail = autoplay::ScoreLane(0.0f, At(0.0f, 2.3f), bomb, w);
    EXPECT_FALSE(longTail.dies);
    EXPECT_NEAR(longTail.score, -(2.0f * w.tailUnit + w.hit), 1e-3f);
    EXPECT_TRUE(autoplay::ScoreLane(0.0f, At(0.0f, 0.3f), bomb, w).dies);
    // Two colliders of one hazard are one hit.
    const std::vector<Thing> twoParts = {Bomb(15.0f, 0.0f), Bomb(16.0f, 0.5f)};
    EXPECT_FALSE(autoplay::ScoreLane(0.0f, At(0.0f, 2.3f), twoParts, w).dies);
    // Behind her, or beyond what she plans for, it does not count.
    EXPECT_FLOAT_EQ(autoplay::ScoreLane(0.0f, At(0.0f, 0.3f), {Bomb(-5.0f, 0.0f), Bomb(80.0f, 0.0f)}, w).score, 0.0f);
}

TEST(AutoplayPlan, TwoLegsTakeAPickupThenLeaveTheLaneOfTheBombBehindIt) {
    const PlanWeights w;
    const std::vector<Thing> ahead = {Pickup(12.0f, 4.0f), Bomb(24.0f, 4.0f)};
    const Swimmer s = At(0.0f, 2.0f);
    // Staying on the pickup's line runs into the bomb; leaving it after the pickup does not.
    const Lane stay = autoplay::ScoreLane(4.0f, s, ahead, w);
    const Lane leave = autoplay::ScorePlan({4.0f, 0.8f, 0.0f}, s, ahead, w);
    EXPECT_LT(stay.score, leave.score);
    EXPECT_GT(leave.score, 0.0f);
    const Lane chosen = ChooseLane(s, ahead, w);
    EXPECT_NEAR(chosen.offset, 4.0f, 0.8f);
    EXPECT_GE(chosen.score, leave.score - 1e-3f);
}

// A swerve across a bomb's line that an instant finger makes in time runs into it when the
// finger acts only after her reaction; and the plan, knowing her reaction, does not try it.
TEST(AutoplayPlan, HerReactionTimeIsPartOfThePlan) {
    const PlanWeights w;
    const std::vector<Thing> ahead = {Bomb(10.0f, 4.0f), Pickup(30.0f, 8.0f)};
    Swimmer quick = At(0.0f, 2.0f);
    Swimmer slow = quick;
    slow.reactionSeconds = 0.5f;
    EXPECT_EQ(autoplay::ScoreLane(8.0f, quick, ahead, w).hits, 0);
    EXPECT_EQ(autoplay::ScoreLane(8.0f, slow, ahead, w).hits, 1);
    EXPECT_EQ(ChooseLane(slow, ahead, w).hits, 0);
    // While she waits she keeps heading for the lane she had: here, into the bomb.
    Swimmer headingIn = slow;
    headingIn.lane = 4.0f;
    EXPECT_EQ(autoplay::ScoreLane(0.0f, headingIn, ahead, w).hits, 1);
}

}  // namespace
}  // namespace tt::test
