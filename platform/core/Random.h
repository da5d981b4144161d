// Random: the one seeded random source of the game, so a headless run with a seed is repeatable;
// RandomStream: a seeded source of its own, for a part that must not draw from the game's (the
// playtest bot's unevenness, the soak's choices). Both draw the same numbers from a seed in every
// build: the standard library's distributions leave their algorithms to each library (libstdc++
// natively, libc++ in the web build), so these are written out here.
// Depends on: nothing.
#pragma once
#include <cstdint>
#include <random>

namespace tt {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 12345) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // An integer in [0, range); 0 when the range is empty.
    uint64_t Below(uint64_t range);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // A double in [lo, hi).
    double Uniform(double lo, double hi);
    // Close to a normal draw around `mean` (the sum of twelve uniform draws, so within six
    // deviations and made of additions only: no library function whose last bit may differ).
    float Normal(float mean, float deviation);

private:
    std::mt19937_64 engine_;
};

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
