// Random: the one seeded random source of the game, so a headless run with a seed is repeatable.
// Depends on: nothing.
#pragma once
#include <cstdint>

namespace tt {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint64_t CurrentSeed();
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();
};

}  // namespace tt
