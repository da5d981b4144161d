#include "app/AutoplayPlan.h"

#include <algorithm>
#include <cmath>

namespace tt::autoplay {

float NetCost(float health, const PlanWeights& w) { return std::max(0.0f, health) * w.netCostPerHealth; }

bool CanPushThrough(float tail, float health, const PlanWeights& w) {
    return tail - NetCost(health, w) >= w.deathBelow;
}

namespace {

// A thing she would meet, with the span of time in which she overlaps it along the path.
struct Meeting {
    const Thing* thing;
    float from;  // seconds until her front reaches its near side
    float to;    // seconds until her back leaves its far side
};

bool IsHarmful(ThingKind kind) { return kind == ThingKind::Hazard || kind == ThingKind::Net; }

}  // namespace

namespace {

std::vector<Meeting> MeetingsAhead(const Swimmer& s, const std::vector<Thing>& ahead, const PlanWeights& w) {
    const float speed = std::max(s.speed, 1.0f);
    std::vector<Meeting> meetings;
    meetings.reserve(ahead.size());
    for (const Thing& t : ahead) {
        const float reach = t.halfLength + s.halfLength;
        if (t.ahead + reach <= 0.0f) continue;  // already behind her
        const float from = std::max(0.0f, t.ahead - reach) / speed;
        if (from > w.horizonSeconds) continue;
        meetings.push_back({&t, from, (t.ahead + reach) / speed});
    }
    std::stable_sort(meetings.begin(), meetings.end(), [](const Meeting& a, const Meeting& b) { return a.from < b.from; });
    return meetings;
}

// Where a drifting thing's centre is after `t` seconds.
float CentreAt(const Thing& t, float seconds, const PlanWeights& w) {
    return t.offset + t.offsetSpeed * std::min(seconds, w.driftSeconds);
}

// The sideways distance from her place to the thing's centre after `t` seconds: to where its
// drift takes it, or, warily, to the nearest point of the range it sweeps.
float CentreGap(const Thing& t, float place, float seconds, const PlanWeights& w, bool wary) {
    if (wary && t.swept) return place < t.sweepLow ? t.sweepLow - place : (place > t.sweepHigh ? place - t.sweepHigh : 0.0f);
    return std::abs(place - CentreAt(t, seconds, w));
}

Lane Evaluate(const Plan& plan, const std::vector<Meeting>& meetings, const Swimmer& s, const PlanWeights& w, bool wary) {
    // Where she is after `t` seconds: heading on for the lane she had until her reaction lets the
    // finger act, then swerving toward the plan's lanes at the finger's speed.
    const float first = std::clamp(plan.first, s.leftLimit, s.rightLimit);
    const float second = std::clamp(plan.second, s.leftLimit, s.rightLimit);
    const float held = std::clamp(s.lane, s.leftLimit, s.rightLimit);
    const float delay = std::max(0.0f, s.reactionSeconds);
    auto toward = [&](float from, float lane, float t) { return from + std::clamp(lane - from, -s.sideSpeed * t, s.sideSpeed * t); };
    const float atStart = toward(s.offset, held, delay);
    const float atSwitch = toward(atStart, first, plan.switchAt);
    auto placeAt = [&](float t) {
        if (t <= delay) return toward(s.offset, held, t);
        t -= delay;
        return t <= plan.switchAt ? toward(atStart, first, t) : toward(atSwitch, second, t - plan.switchAt);
    };
    // The side gap between her and the thing: for a hazard the smallest while they overlap
    // along the path; for a pickup the one as their centres pass, since round shapes brushed at
    // a corner do not touch.
    auto closestGap = [&](const Meeting& m) {
        float gap = 1e9f;
        const bool harmful = IsHarmful(m.thing->kind);
        for (float f : {0.0f, 0.5f, 1.0f}) {
            if (!harmful && f != 0.5f) continue;
            const float t = m.from + (m.to - m.from) * f;
            gap = std::min(gap, CentreGap(*m.thing, placeAt(t), t, w, wary) - (m.thing->halfWidth + s.halfWidth));
        }
        return gap;
    };

    Lane result;
    result.offset = first;
    float tail = s.tail;
    std::vector<const void*> met;  // hazards and nets already counted
    for (const Meeting& m : meetings) {
        const Thing& t = *m.thing;
        const bool harmful = IsHarmful(t.kind);
        if (harmful && t.owner && std::find(met.begin(), met.end(), t.owner) != met.end()) continue;
        const float gap = closestGap(m);
        if (harmful ? gap >= w.hazardMargin : gap >= -w.pickupReach) continue;
        // Nearer pickups count for more: they are surer, and later ones get planned again. So do
        // pickups met square on rather than brushed at the edge, where a wobble loses them.
        const float nearer = (1.0f - 0.4f * m.from / w.horizonSeconds) *
                             (1.0f - w.edgeShare * (1.0f + gap / (t.halfWidth + s.halfWidth)));
        switch (t.kind) {
            case ThingKind::TailPickup:
                tail += w.tailPickupGain;
                result.score += w.tailPickupGain * w.tailUnit * nearer;
                break;
            case ThingKind::Pearl: result.score += w.pearl * nearer; break;
            case ThingKind::Hoop:  // fills the rush meter, except in rush mode
                if (m.from >= s.rushSeconds) result.score += w.hoop * nearer;
                break;
            case ThingKind::Hazard:
                if (m.from < s.rushSeconds) break;  // smashed on contact
                if (tail > w.hazardTailLeft) {
                    result.score -= (tail - w.hazardTailLeft) * w.tailUnit + w.hit;
                    tail = w.hazardTailLeft;
                } else {
                    result.dies = true;
                }
                break;
            case ThingKind::Net:
                if (m.from < s.rushSeconds) break;  // smashed on contact
                if (CanPushThrough(tail, t.health, w)) {
                    result.score -= NetCost(t.health, w) * w.tailUnit;
                    tail -= NetCost(t.health, w);
                } else {
                    result.dies = true;
                }
                break;
        }
        if (harmful && m.from >= s.rushSeconds) ++result.hits;
        if (harmful) met.push_back(t.owner);
        if (result.dies) break;
    }
    if (result.dies) result.score -= w.death;
    result.score -= w.movePerUnit * std::abs(first - s.offset) + w.laterMovePerUnit * std::abs(second - first);
    return result;
}

}  // namespace

Lane ScorePlan(const Plan& plan, const Swimmer& s, const std::vector<Thing>& ahead, const PlanWeights& w, bool wary) {
    return Evaluate(plan, MeetingsAhead(s, ahead, w), s, w, wary);
}

Lane ScoreLane(float lane, const Swimmer& s, const std::vector<Thing>& ahead, const PlanWeights& w) {
    return ScorePlan({lane, w.horizonSeconds, lane}, s, ahead, w);
}

namespace {

Lane BestPlan(const std::vector<float>& lanes, const std::vector<Meeting>& meetings, const Swimmer& s,
              const PlanWeights& w, bool wary) {
    Lane best = Evaluate({lanes[0], w.horizonSeconds, lanes[0]}, meetings, s, w, wary);
    auto consider = [&](const Plan& plan) {
        Lane candidate = Evaluate(plan, meetings, s, w, wary);
        const bool better = candidate.score > best.score + 1e-4f ||
                            (std::abs(candidate.score - best.score) <= 1e-4f &&
                             std::abs(candidate.offset - s.offset) < std::abs(best.offset - s.offset));
        if (better) best = candidate;
    };
    for (float first : lanes) {
        consider({first, w.horizonSeconds, first});
        for (float switchAt : {0.4f, 0.8f, 1.3f})
            for (float second : lanes)
                if (second != first) consider({first, switchAt, second});
    }
    return best;
}

}  // namespace

Lane ChooseLane(const Swimmer& s, const std::vector<Thing>& ahead, const PlanWeights& w) {
    const std::vector<Meeting> meetings = MeetingsAhead(s, ahead, w);
    std::vector<float> lanes{std::clamp(s.offset, s.leftLimit, s.rightLimit)};
    for (float lane = s.leftLimit; lane <= s.rightLimit + 1e-4f; lane += std::max(w.laneStep, 0.1f)) lanes.push_back(lane);
    for (const Meeting& m : meetings) {
        const Thing& t = *m.thing;
        if (IsHarmful(t.kind)) {
            const float clear = t.halfWidth + s.halfWidth + w.hazardMargin + 0.2f;
            const float centre = CentreAt(t, m.from, w);
            lanes.push_back(centre - clear);
            lanes.push_back(centre + clear);
            if (t.swept) {
                lanes.push_back(t.sweepLow - clear);
                lanes.push_back(t.sweepHigh + clear);
            }
        } else {
            lanes.push_back(CentreAt(t, m.from, w));
        }
    }
    for (float& lane : lanes) lane = std::clamp(lane, s.leftLimit, s.rightLimit);
    std::sort(lanes.begin() + 1, lanes.end());
    lanes.erase(std::unique(lanes.begin() + 1, lanes.end(), [](float a, float b) { return std::abs(a - b) < 0.1f; }),
                lanes.end());

    Lane best = BestPlan(lanes, meetings, s, w, true);
    bool wary = true;
    if (best.hits > 0 || best.dies) {
        const Lane timed = BestPlan(lanes, meetings, s, w, false);
        if (timed.score > best.score) {
            best = timed;
            wary = false;
        }
    }
    // The lane she heads for already stays unless the new one is clearly better.
    const float held = std::clamp(s.lane, s.leftLimit, s.rightLimit);
    const Lane keep = Evaluate({held, w.horizonSeconds, held}, meetings, s, w, wary);
    return keep.score + w.switchMargin >= best.score ? keep : best;
}

}  // namespace tt::autoplay
