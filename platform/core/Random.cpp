#include "platform/core/Random.h"

#include <cmath>

namespace tt {
namespace {

uint64_t g_seed = 12345;
RandomStream& Game() {
    static RandomStream stream(g_seed);
    return stream;
}

__extension__ typedef unsigned __int128 Wide;  // both compilers have it; the language does not

}  // namespace

// Lemire's multiply-and-shift, with the rejection of the few low products that would bias it
// (the algorithm libstdc++ uses).
uint64_t RandomStream::Below(uint64_t range) {
    if (range == 0) return 0;
    Wide product = static_cast<Wide>(engine_()) * range;
    auto low = static_cast<uint64_t>(product);
    if (low < range) {
        const uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<Wide>(engine_()) * range;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(Below(range)));
}

// One draw scaled by 2^-64, kept below 1 where rounding reaches it.
float RandomStream::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    const float scale = 18446744073709551616.0f;  // 2^64, the engine's range
    float value = static_cast<float>(engine_()) / scale;
    if (value >= 1.0f) value = std::nextafter(1.0f, 0.0f);
    return value * (maxInclusive - minInclusive) + minInclusive;
}

// The top 53 bits of one draw, an exact double in [0, 1).
double RandomStream::Uniform(double lo, double hi) {
    const double unit = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
}

float RandomStream::Normal(float mean, float deviation) {
    double sum = 0.0;
    for (int i = 0; i < 12; ++i) sum += Uniform(0.0, 1.0);
    return mean + deviation * static_cast<float>(sum - 6.0);
}

void Random::Seed(uint64_t seed) {
    g_seed = seed;
    Game().Seed(seed);
}

uint64_t Random::CurrentSeed() { return g_seed; }

int Random::Range(int minInclusive, int maxExclusive) { return Game().Range(minInclusive, maxExclusive); }

float Random::Range(float minInclusive, float maxInclusive) { return Game().Range(minInclusive, maxInclusive); }

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace tt
