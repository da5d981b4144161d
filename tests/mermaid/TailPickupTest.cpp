// The tail pickup spins about its own vertical axis, whatever way it is tilted.
#include "mermaid/TailPickup.h"

#include <glm/gtc/quaternion.hpp>

#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

using TailPickupTest = GameTestScene;

TEST_F(TailPickupTest, SpinsAHundredAndTwentyDegreesASecondAboutItsOwnUp) {
    GameObject* o = scene().CreateObject("TailPickup");
    o->SetEulerAngles({30, 0, 0});
    o->AddComponent<TailPickup>();
    const glm::quat start = o->rotation();
    const glm::vec3 up = o->up();
    Frames(60);
    const glm::quat expected = start * glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(o->rotation(), expected)), 1.0f, 1e-5f);
    EXPECT_LT(glm::length(o->up() - up), 1e-4f) << "its own vertical axis stays put";
    EXPECT_EQ(o->GetComponent<TailPickup>()->customPattern, nullptr);
}

TEST_F(TailPickupTest, BobsOneUnitUpAndBackForever) {
    GameObject* o = scene().CreateObject("TailPickup");
    o->SetPosition({2, 3, 4});
    o->AddComponent<TailPickup>();
    float low = 100, high = -100;
    int crossings = 0;  // times it came back near its start, after the first leg
    bool wasHigh = false;
    for (int frame = 0; frame < 180; ++frame) {  // three seconds: two full bobs and more
        Frames(1);
        float y = o->position().y;
        low = std::min(low, y);
        high = std::max(high, y);
        if (y > 3.9f) wasHigh = true;
        if (wasHigh && y < 3.1f) {
            ++crossings;
            wasHigh = false;
        }
    }
    EXPECT_NEAR(high, 4.0f, 0.01f) << "one unit up";
    EXPECT_NEAR(low, 3.0f, 0.01f) << "and back to where it stood, never below";
    EXPECT_EQ(crossings, 2) << "1.4 s a bob, forever";
}

}  // namespace
}  // namespace tt::test
