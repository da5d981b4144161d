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

}  // namespace
}  // namespace tt::test
