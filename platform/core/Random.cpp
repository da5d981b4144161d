#include "platform/core/Random.h"

#include <cmath>
#include <limits>
#include <random>

namespace tt {
namespace {
uint64_t g_seed = 12345;
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(g_seed);
    return engine;
}

// The standard's distributions leave their algorithms to each library, so the same seed gave
// different draws in the native build (libstdc++) and the web build (libc++). The two below are
// written out here, the ones libstdc++ uses, so both builds draw the same numbers from a seed.

// An integer in [0, range): Lemire's multiply-and-shift with the rejection of the few low
// products that would bias it.
__extension__ typedef unsigned __int128 Wide;  // both compilers have it; the language does not
uint64_t Below(uint64_t range) {
    Wide product = static_cast<Wide>(Engine()()) * range;
    auto low = static_cast<uint64_t>(product);
    if (low < range) {
        const uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<Wide>(Engine()()) * range;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

// A float in [0, 1): one draw scaled by 2^-64, kept below 1 where rounding reaches it.
float Canonical() {
    const float scale = 18446744073709551616.0f;  // 2^64, the engine's range
    float value = static_cast<float>(Engine()()) / scale;
    return value >= 1.0f ? std::nextafter(1.0f, 0.0f) : value;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    g_seed = seed;
    Engine().seed(seed);
}

uint64_t Random::CurrentSeed() { return g_seed; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(Below(range)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return Canonical() * (maxInclusive - minInclusive) + minInclusive;
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace tt
