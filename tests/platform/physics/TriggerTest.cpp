// Trigger volumes: one entry per entering, to both sides, never a contact; each of several
// volumes entered in one step reports its own entry.
#include "tests/platform/physics/PhysicsFixture.h"

namespace tt::test {
namespace {

BoxCollider* TriggerBox(GameObject* o, const glm::vec3& size = {1, 1, 1}) {
    auto* b = o->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = true;
    return b;
}

TEST_F(PhysicsFixture, TriggerFiresOnceOnEachEntryToBothSides) {
    GameObject* pearl = Thing("Pearl", "Pearl");
    auto* pearlLog = pearl->AddComponent<ContactLog>();
    TriggerBox(pearl);
    for (int pass = 0; pass < 2; ++pass)  // through, and back again
        for (int k = 0; k <= 40; ++k) StepAt({0, 0, (pass == 0 ? -4.05f : 4.05f) + (pass == 0 ? 0.2f : -0.2f) * static_cast<float>(k)});
    EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Enter Pearl/Pearl", "Enter Pearl/Pearl"}));
    EXPECT_EQ(pearlLog->lines, (std::vector<std::string>{"Enter Mermaid/Player", "Enter Mermaid/Player"}));
}

TEST_F(PhysicsFixture, CapsuleThatIsATriggerReportsEntriesOnly) {
    capsule->isTrigger = true;
    Thing("Rock", "Obstacle", {0, 0, 0})->AddComponent<BoxCollider>();
    for (int k = 0; k <= 40; ++k) StepAt({0, 0, -4.05f + 0.2f * static_cast<float>(k)});
    EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Enter Rock/Obstacle"}));
}

TEST_F(PhysicsFixture, TwoTriggersEnteredInOneStepBothFire) {
    TriggerBox(Thing("Hoop", "Hoop", {0, 0.8f, 0}));
    TriggerBox(Thing("Pickup", "TailPickup", {0, -0.8f, 0}));
    TriggerBox(Thing("FarPearl", "Pearl", {0, 0, 30}));
    StepAt({0, 0, -3});
    EXPECT_TRUE(moverLog->lines.empty());
    StepAt({0, 0, 0});
    ASSERT_EQ(moverLog->lines.size(), 2u);
    EXPECT_EQ(moverLog->Count("Enter Hoop/Hoop"), 1u);
    EXPECT_EQ(moverLog->Count("Enter Pickup/TailPickup"), 1u);
    StepAt({0, 0, 0.1f});
    EXPECT_EQ(moverLog->lines.size(), 2u) << "staying inside is not a new entry";
}

TEST_F(PhysicsFixture, PickupDestroyedInItsEntryHandlerFiresOnce) {
    // The mermaid's handler destroys the pickup; it stays until the frame ends.
    struct Collect : Component {
        void OnTriggerEnter(const Contact& c) override { scene().Destroy(c.otherObject); }
    };
    mover->AddComponent<Collect>();
    GameObject* pearl = Thing("Pearl", "Pearl");
    TriggerBox(pearl);
    Handle<GameObject> pearlHandle(pearl);
    mover->SetPosition({0, 0, 0});
    Runtime::Frame(3 * Time::fixedDeltaTime);  // three physics steps in one frame
    EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Enter Pearl/Pearl"}));
    EXPECT_FALSE(pearlHandle) << "gone at the end of the frame";
    Step();
    EXPECT_EQ(moverLog->lines.size(), 1u);
}

}  // namespace
}  // namespace tt::test
