#include "platform/core/Random.h"

#include <random>

namespace tt {
namespace {
uint64_t g_seed = 12345;
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(g_seed);
    return engine;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    g_seed = seed;
    Engine().seed(seed);
}

uint64_t Random::CurrentSeed() { return g_seed; }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
    return dist(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace tt
