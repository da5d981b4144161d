// AutoplayPlan: where the playtest bot steers. It sees what lies ahead on the mermaid's path in
// the path's own terms (how far ahead, how far to the side, how wide) and scores every lane she
// could swerve to: for each lane it swims the next seconds in thought, moving sideways toward
// the lane at the speed a finger manages, taking in order what she would touch on the way
// (pickups add to the tail, a hazard cuts it to a stub, a net is pushed through at a tenth of its
// health in tail), and keeps the lane that ends best; a plan may switch lanes once on the way. A lane that would kill her scores lowest,
// so she goes round a net whose cost her tail cannot pay, even when it leaves pickups behind.
// Pure arithmetic on plain records: no scene, so tests can give it a hand-made view.
//   Lane lane = ChooseLane(swimmer, thingsAhead, PlanWeights{});
//   // ... drag toward lane.offset
// Depends on: the standard library.
#pragma once
#include <vector>

namespace tt::autoplay {

enum class ThingKind { TailPickup, Pearl, Hoop, Hazard, Net };

// One collider on or near the path, seen from the mermaid.
struct Thing {
    ThingKind kind = ThingKind::Pearl;
    const void* owner = nullptr;  // what the collider belongs to: a hazard or net with several counts once
    float ahead = 0.0f;           // path units from her centre to its centre, positive ahead
    float halfLength = 0.5f;      // its half extent along the path
    float offset = 0.0f;          // its sideways centre in the path's frame, x to the right
    float offsetSpeed = 0.0f;     // its sideways drift in units per second (patrols, slides, swings)
    bool swept = false;           // a moving thing whose sideways range has been watched:
    float sweepLow = 0.0f;        //   the least and greatest offsets its centre was seen at
    float sweepHigh = 0.0f;
    float halfWidth = 0.5f;       // its half extent across the path
    float health = 0.0f;          // a net's remaining health
};

// The mermaid as the plan needs her.
struct Swimmer {
    float offset = 0.0f;          // her sideways place on the path
    float halfWidth = 0.45f;      // her half extent across the path
    float halfLength = 1.1f;      // her half extent along it
    float tail = 0.6f;            // tail length: her health
    float speed = 18.0f;          // forward speed, units per second
    float sideSpeed = 30.0f;      // how fast the finger can move her sideways, units per second
    float leftLimit = -9.0f;      // steering limits of the path follower's offset
    float rightLimit = 9.0f;
    float rushSeconds = 0.0f;     // rush mode left: hazards and nets touched before then are smashed free
    float lane = 0.0f;            // the lane she is heading for already
    float reactionSeconds = 0.0f; // she keeps heading for `lane` this long before a new plan moves her finger
};

// The game's rules the plan counts with, and what the bot cares for.
struct PlanWeights {
    // rules of the run
    float tailPickupGain = 0.5f;    // tail a pickup adds
    float hazardTailLeft = 0.3f;    // what a hazard hit leaves of a longer tail (a shorter one dies)
    float netCostPerHealth = 0.1f;  // tail spent per point of a net's health when pushed through
    float deathBelow = 0.1f;        // a tail below this dies
    // values, in the same scale: a tail pickup is worth twenty pearls
    float pearl = 1.0f;
    float hoop = 3.0f;
    float tailUnit = 40.0f;         // one unit of tail (pickups are worth their gain of it)
    float hit = 15.0f;              // a hazard hit beyond the tail it costs (the shake, the slowed run)
    float death = 10000.0f;
    float edgeShare = 0.2f;         // the part of a pickup's worth lost by brushing it at the very edge
    float movePerUnit = 0.05f;      // a little for every unit of swerve, so she does not wander
    float laterMovePerUnit = 0.08f; // more for a swerve put off to the second leg: done now, it is surer
    float switchMargin = 1.0f;      // how much better a new lane must be than the one she heads for,
                                    // so she does not dither between two ways round
    // how she looks
    float horizonSeconds = 2.2f;    // how far ahead she plans, in seconds of swimming
    float hazardMargin = 0.45f;     // room she keeps from a hazard or net
    float pickupReach = 0.15f;      // how far into a pickup she aims to be sure of it
    float laneStep = 1.5f;          // the grid of lanes tried across the path
    float driftSeconds = 1.0f;      // a drifting thing's motion is extrapolated at most this long
};

// Tail it costs to push through a net of `health`.
float NetCost(float health, const PlanWeights& w);
// Whether a tail of `tail` survives pushing through a net of `health`.
bool CanPushThrough(float tail, float health, const PlanWeights& w);

struct Lane {
    float offset = 0.0f;  // the sideways place to swim to
    float score = 0.0f;   // what the plan expects from it
    bool dies = false;    // the plan ends in death
    int hits = 0;         // hazards hit and nets pushed through on the way
};

// Two legs of swerving: toward `first` now, toward `second` from `switchAt` seconds on (a pickup
// in one lane, then out of the way of what comes after it).
struct Plan {
    float first = 0.0f;
    float switchAt = 0.0f;
    float second = 0.0f;
};

// The score of a plan, and whether it dies. `wary`: a moving hazard may be anywhere in the range
// it has been seen to sweep, not only where its drift takes it.
Lane ScorePlan(const Plan& plan, const Swimmer& s, const std::vector<Thing>& ahead, const PlanWeights& w,
               bool wary = true);
// The score of heading for `lane` now and staying there.
Lane ScoreLane(float lane, const Swimmer& s, const std::vector<Thing>& ahead, const PlanWeights& w);
// The best first lane to head for: every lane worth trying (a grid across the path, where she
// is, the pickups' lines, just clear of each hazard's sides) as a first and second leg with a
// few switching times; ties go to the one nearest where she is. She keeps clear of the whole
// range a moving hazard sweeps where she can; where every such plan hits something, she times
// her way past it by its drift instead.
Lane ChooseLane(const Swimmer& s, const std::vector<Thing>& ahead, const PlanWeights& w);

}  // namespace tt::autoplay
