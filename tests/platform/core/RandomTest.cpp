// RandomStream and Random: a seed draws the same numbers in every build (the native build's
// libstdc++ and the web build's libc++ do not agree on the standard distributions; this test runs
// in both), and each draw keeps to its range.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Random.h"

namespace tt {
namespace {

TEST(RandomStream, ASeedDrawsTheSameNumbersInEveryBuild) {
    RandomStream s(7);
    EXPECT_EQ(s.Below(1000), 754u);
    EXPECT_EQ(s.Range(-5, 5), 4);
    EXPECT_FLOAT_EQ(s.Range(2.0f, 3.0f), 2.11741424f);
    EXPECT_DOUBLE_EQ(s.Uniform(-1.0, 1.0), 0.78382635342495255);
    EXPECT_FLOAT_EQ(s.Normal(0.0f, 1.0f), 0.0987434536f);
    // The game's own source is the same stream.
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000), 754);
}

TEST(RandomStream, EachDrawKeepsToItsRange) {
    RandomStream s(11);
    EXPECT_EQ(s.Below(0), 0u);
    EXPECT_EQ(s.Range(4, 4), 4);
    EXPECT_EQ(s.Range(4, 1), 4);
    EXPECT_EQ(s.Range(3.0f, 3.0f), 3.0f);
    double sum = 0.0, squares = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const int whole = s.Range(-2, 3);
        ASSERT_GE(whole, -2);
        ASSERT_LT(whole, 3);
        const float part = s.Range(-1.5f, 0.5f);
        ASSERT_GE(part, -1.5f);
        ASSERT_LE(part, 0.5f);
        const double unit = s.Uniform(10.0, 12.0);
        ASSERT_GE(unit, 10.0);
        ASSERT_LT(unit, 12.0);
        const float normal = s.Normal(1.0f, 0.5f);
        ASSERT_LE(std::abs(normal - 1.0f), 6.0f * 0.5f);
        sum += normal;
        squares += (normal - 1.0) * (normal - 1.0);
    }
    // Centred on the mean with the deviation asked for.
    EXPECT_NEAR(sum / kDraws, 1.0, 0.02);
    EXPECT_NEAR(std::sqrt(squares / kDraws), 0.5, 0.02);
}

}  // namespace
}  // namespace tt
