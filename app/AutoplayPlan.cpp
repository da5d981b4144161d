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

Lane ScoreLane(float lane, const Swimmer& s, const std::vector<Thing>& ahead, const PlanWeights& w) {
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

    // Where she is after `t` seconds of swerving toward the lane at the finger's speed.
    const float swerve = std::clamp(lane, s.leftLimit, s.rightLimit) - s.offset;
    auto placeAt = [&](float t) { return s.offset + std::clamp(swerve, -s.sideSpeed * t, s.sideSpeed * t); };
    // The smallest side gap between her and the thing while they overlap along the path.
    auto closestGap = [&](const Meeting& m) {
        float gap = 1e9f;
        for (float f : {0.0f, 0.5f, 1.0f}) {
            const float t = m.from + (m.to - m.from) * f;
            const float centre = m.thing->offset + m.thing->offsetSpeed * std::min(t, w.driftSeconds);
            gap = std::min(gap, std::abs(placeAt(t) - centre) - (m.thing->halfWidth + s.halfWidth));
        }
        return gap;
    };

    Lane result;
    result.offset = lane;
    float tail = s.tail;
    std::vector<const void*> met;  // hazards and nets already counted
    for (const Meeting& m : meetings) {
        const Thing& t = *m.thing;
        const bool harmful = IsHarmful(t.kind);
        if (harmful && t.owner && std::find(met.begin(), met.end(), t.owner) != met.end()) continue;
        const float gap = closestGap(m);
        if (harmful ? gap >= w.hazardMargin : gap >= -w.pickupReach) continue;
        // Nearer pickups count for more: they are surer, and later ones get planned again.
        const float nearer = 1.0f - 0.4f * m.from / w.horizonSeconds;
        switch (t.kind) {
            case ThingKind::TailPickup:
                tail += w.tailPickupGain;
                result.score += w.tailPickupGain * w.tailUnit * nearer;
                break;
            case ThingKind::Pearl: result.score += w.pearl * nearer; break;
            case ThingKind::Hoop: result.score += w.hoop * nearer; break;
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
        if (harmful) met.push_back(t.owner);
        if (result.dies) break;
    }
    if (result.dies) result.score -= w.death;
    result.score -= w.movePerUnit * std::abs(swerve);
    return result;
}

Lane ChooseLane(const Swimmer& s, const std::vector<Thing>& ahead, const PlanWeights& w) {
    Lane best = ScoreLane(std::clamp(s.offset, s.leftLimit, s.rightLimit), s, ahead, w);
    const float step = std::max(w.laneStep, 0.05f);
    for (float lane = s.leftLimit; lane <= s.rightLimit + 1e-4f; lane += step) {
        Lane candidate = ScoreLane(lane, s, ahead, w);
        const bool better = candidate.score > best.score + 1e-4f ||
                            (std::abs(candidate.score - best.score) <= 1e-4f &&
                             std::abs(lane - s.offset) < std::abs(best.offset - s.offset));
        if (better) best = candidate;
    }
    return best;
}

}  // namespace tt::autoplay
