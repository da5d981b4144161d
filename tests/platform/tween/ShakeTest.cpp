// Shake paths and shake tweens: where they go, how they fade, and that they come back to rest.
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "platform/tween/Shake.h"

namespace tt {
namespace {

TEST(ShakePath, HasVibratoTimesDurationLegsAndRestsAtBothEnds) {
    Random::Seed(3);
    ShakePath path(0.8f, {glm::vec3(1.2f), 20, 90.0f, true});
    EXPECT_EQ(path.legCount(), 16u);
    EXPECT_EQ(path.At(0.0f), glm::vec3(0.0f));
    EXPECT_EQ(path.At(1.0f), glm::vec3(0.0f));
    EXPECT_EQ(ShakePath(0.05f, {glm::vec3(1.0f), 10, 90.0f, true}).legCount(), 2u);  // never fewer than two
}

TEST(ShakePath, StaysWithinStrengthAndFadesOut) {
    Random::Seed(11);
    const glm::vec3 strength(0.5f, 2.0f, 1.0f);
    ShakePath fading(1.0f, {strength, 10, 90.0f, true});
    ShakePath steady(1.0f, {strength, 10, 90.0f, false});
    float early = 0, late = 0;
    for (int i = 0; i <= 400; ++i) {
        float t = i / 400.0f;
        for (const ShakePath* p : {&fading, &steady}) {
            glm::vec3 o = p->At(t);
            // Directions are unit vectors scaled per axis, so each axis stays within its strength.
            EXPECT_LE(std::abs(o.x), strength.x + 1e-5f);
            EXPECT_LE(std::abs(o.y), strength.y + 1e-5f);
            EXPECT_LE(std::abs(o.z), strength.z + 1e-5f);
        }
        float size = glm::length(fading.At(t) / strength);
        if (t < 0.2f) early = std::max(early, size);
        if (t > 0.8f) late = std::max(late, size);
    }
    EXPECT_NEAR(early, 1.0f, 1e-4);  // the first point is at full strength
    EXPECT_LT(late, 0.25f);
    // Without fading every leg end but the last sits at full strength.
    EXPECT_NEAR(glm::length(steady.At(0.8f) / strength), 1.0f, 1e-4);
}

TEST(ShakePath, ZeroStrengthAxesStayStillAndOneAxisShakesAlternate) {
    Random::Seed(5);
    ShakePath path(1.0f, {glm::vec3(0, 0, 5), 10, 90.0f, false});
    for (int leg = 1; leg < 9; ++leg) {
        glm::vec3 here = path.At(leg / 10.0f), next = path.At((leg + 1) / 10.0f);
        EXPECT_EQ(here.x, 0.0f);
        EXPECT_EQ(here.y, 0.0f);
        EXPECT_NEAR(std::abs(here.z), 5.0f, 1e-4);
        EXPECT_LT(here.z * next.z, 0.0f) << "leg " << leg;  // turning back by less than 90 degrees flips the sign
    }
}

TEST(ShakePath, TheSameSeedGivesTheSameShake) {
    Random::Seed(42);
    ShakePath a(0.5f, {glm::vec3(1.0f), 10, 90.0f, true});
    Random::Seed(42);
    ShakePath b(0.5f, {glm::vec3(1.0f), 10, 90.0f, true});
    for (int i = 0; i <= 20; ++i) EXPECT_EQ(a.At(i / 20.0f), b.At(i / 20.0f));
}

using ShakeTween = TweenFixture;

TEST_F(ShakeTween, ShakesMoveTheirTargetAndReturnItExactlyToRest) {
    GameObject* label = Object("Label");
    label->SetLocalScale(glm::vec3(1.5f));
    GameObject* bar = Object("Bar");
    bar->SetLocalEulerAngles({0, 0, 10});
    GameObject* cam = Object("Cam");
    cam->SetLocalPosition({1, 2, 3});
    const glm::quat barRest = bar->localRotation();

    auto scale = Tween::ShakeScale(label, 1.0f, 0.1f, 10, 90.0f, true);
    auto turn = Tween::ShakeRotation(bar, 1.0f, glm::vec3(0, 0, 5), 10, 90.0f, true);
    auto move = Tween::ShakePosition(cam, 1.0f, 0.3f);
    Run(0.25f);
    EXPECT_NE(label->localScale(), glm::vec3(1.5f));
    EXPECT_NEAR(std::abs(bar->localEulerAngles().x), 0.0f, 1e-3);  // only z was asked to shake
    EXPECT_GT(std::abs(glm::dot(bar->localRotation(), barRest)), 0.99f);
    EXPECT_LE(glm::distance(cam->localPosition(), glm::vec3(1, 2, 3)), 0.3f * std::sqrt(3.0f) + 1e-4f);
    Run(0.75f);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_EQ(label->localScale(), glm::vec3(1.5f));
    EXPECT_EQ(cam->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(std::abs(glm::dot(bar->localRotation(), barRest)), 1.0f, 1e-6);
}

}  // namespace
}  // namespace tt
