// The playtest bot's lane choice, which it makes about ten times a second of game time: a
// busy stretch of path (rows of pearls, tail pickups, hazards, a net) and an empty one.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/AutoplayPlan.h"

namespace {

using tt::autoplay::Thing;
using tt::autoplay::ThingKind;

// Plain items go through the add helper; the sweeping hazard and the net are filled in by hand
// because they set further fields. The list is the same on every call.
std::vector<Thing> BusyStretch() {
    // Static because each Thing keeps a pointer into this array and the returned list outlives the
    // call. Items added without an index share element 0; the hazards and the net get an element
    // each.
    static const int owners[8] = {};
    std::vector<Thing> things;
    auto add = [&](ThingKind kind, float ahead, float offset, float halfWidth, int owner = 0) {
        Thing t;
        t.kind = kind;
        t.ahead = ahead;
        t.offset = offset;
        t.halfWidth = halfWidth;
        t.halfLength = halfWidth;
        t.owner = &owners[owner];
        things.push_back(t);
    };
    for (int i = 0; i < 8; ++i) add(ThingKind::Pearl, 5.0f + 3.0f * static_cast<float>(i), -6.0f + 1.6f * static_cast<float>(i), 0.8f);
    for (int i = 0; i < 6; ++i) add(ThingKind::Pearl, 22.0f + 3.5f * static_cast<float>(i), 3.0f, 0.8f);
    for (int i = 0; i < 4; ++i) add(ThingKind::Hoop, 12.0f + 9.0f * static_cast<float>(i), -2.0f, 1.3f);
    add(ThingKind::TailPickup, 18.0f, 5.0f, 1.0f);
    add(ThingKind::TailPickup, 36.0f, -4.0f, 1.0f);
    add(ThingKind::Hazard, 15.0f, 0.5f, 1.15f, 1);
    add(ThingKind::Hazard, 28.0f, -4.5f, 1.15f, 2);
    Thing shark;
    shark.kind = ThingKind::Hazard;
    shark.ahead = 34.0f;
    shark.offset = -7.0f;
    shark.halfWidth = 1.9f;
    shark.offsetSpeed = 3.0f;
    shark.swept = true;
    // The sweep covers offsets -7 to 1, and the hazard starts at its low end with a positive
    // offset speed.
    shark.sweepLow = -7.0f;
    shark.sweepHigh = 1.0f;
    shark.owner = &owners[3];
    things.push_back(shark);
    Thing net;
    net.kind = ThingKind::Net;
    net.ahead = 38.0f;
    net.offset = -2.5f;
    // Half the width: around offset -2.5 the net spans -6 to 1.
    net.halfWidth = 3.5f;
    net.halfLength = 0.2f;
    net.health = 15.0f;
    net.owner = &owners[4];
    things.push_back(net);
    return things;
}

// The list is built before the loop, so only the choice is timed. One item per iteration makes the
// item rate choices per second.
void BM_ChooseLaneBusy(benchmark::State& state) {
    const std::vector<Thing> things = BusyStretch();
    tt::autoplay::Swimmer swimmer;
    swimmer.tail = 2.1f;
    for (auto _ : state) benchmark::DoNotOptimize(tt::autoplay::ChooseLane(swimmer, things, {}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChooseLaneBusy);

// An empty list and a default swimmer give the base cost of a call.
void BM_ChooseLaneEmpty(benchmark::State& state) {
    tt::autoplay::Swimmer swimmer;
    for (auto _ : state) benchmark::DoNotOptimize(tt::autoplay::ChooseLane(swimmer, {}, {}));
}
BENCHMARK(BM_ChooseLaneEmpty);

}  // namespace
