// Contacts with real geometry: a capsule swept through solid shapes gets one begin, a stay on
// every further step of overlap, and one end, on both sides, with the other side's tag.
#include <functional>

#include "tests/platform/physics/PhysicsFixture.h"

namespace tt::test {
namespace {

struct SweepCase {
    const char* name;
    std::function<GameObject*(GameObject&)> build;  // gives the obstacle a collider; returns its holder
    float enter, leave;                      // the capsule (along z) overlaps for z in (enter, leave)
};

class CapsuleSweep : public PhysicsFixture, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(CapsuleSweep, OneBeginStaysWhileOverlappingOneEnd) {
    GameObject* obstacle = Thing("Hook", "Obstacle");
    auto* obstacleLog = GetParam().build(*obstacle)->AddComponent<ContactLog>();

    size_t overlapping = 0;
    for (int k = 0; k <= 60; ++k) {
        float z = -5.05f + 0.2f * static_cast<float>(k);
        StepAt({0, 0, z});
        if (z > GetParam().enter && z < GetParam().leave) ++overlapping;
    }
    ASSERT_GT(overlapping, 1u);
    EXPECT_EQ(moverLog->Count("Begin Hook/Obstacle"), 1u);
    EXPECT_EQ(moverLog->Count("Stay Hook/Obstacle"), overlapping - 1);
    EXPECT_EQ(moverLog->Count("End Hook/Obstacle"), 1u);
    EXPECT_EQ(moverLog->lines.size(), overlapping + 1) << "nothing else, no trigger entry";
    EXPECT_EQ(moverLog->lines.front(), "Begin Hook/Obstacle");
    EXPECT_EQ(moverLog->lines.back(), "End Hook/Obstacle");
    EXPECT_EQ(obstacleLog->Count("Begin Mermaid/Player"), 1u);
    EXPECT_EQ(obstacleLog->Count("Stay Mermaid/Player"), overlapping - 1);
    EXPECT_EQ(obstacleLog->Count("End Mermaid/Player"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CapsuleSweep,
    ::testing::Values(
        SweepCase{"Box", [](GameObject& o) {
                      o.AddComponent<BoxCollider>()->size = {2, 2, 2};
                      return &o;
                  }, -1.5f, 1.5f},
        SweepCase{"Sphere", [](GameObject& o) {
                      o.AddComponent<SphereCollider>()->radius = 1;
                      return &o;
                  }, -1.5f, 1.5f},
        SweepCase{"CapsuleAcross",
                  [](GameObject& o) {
                      auto* c = o.AddComponent<CapsuleCollider>();
                      c->radius = 0.5f;
                      c->height = 4;
                      c->direction = CapsuleAxis::X;
                      return &o;
                  },
                  -1.0f, 1.0f},
        SweepCase{"BoxWithCenter",
                  [](GameObject& o) {
                      auto* b = o.AddComponent<BoxCollider>();
                      b->size = {2, 2, 2};
                      b->center = {0, 0, 1};
                      return &o;
                  },
                  -0.5f, 2.5f},
        SweepCase{"ScaledBox",
                  [](GameObject& o) {
                      o.SetLocalScale({2, 2, 3});
                      o.AddComponent<BoxCollider>();  // 1 x 1 x 1, scaled to 2 x 2 x 3
                      return &o;
                  },
                  -2.0f, 2.0f},
        SweepCase{"BoxTurned45",
                  [](GameObject& o) {
                      o.SetEulerAngles({0, 45, 0});  // its corner points at the capsule: reach sqrt(2)
                      o.AddComponent<BoxCollider>()->size = {2, 2, 2};
                      return &o;
                  },
                  -1.9142f, 1.9142f},
        SweepCase{"BoxOnChildOfMovedParent",
                  [](GameObject& o) {
                      // The collider's own object is the side contacts name.
                      o.name = "Shark";
                      o.tag = "Untagged";
                      GameObject* child = o.scene().CreateObject("Hook", &o);
                      child->tag = "Obstacle";
                      child->SetLocalPosition({0, 0, 2});
                      child->AddComponent<BoxCollider>()->size = {2, 2, 2};
                      o.SetPosition({0, 0, -2});  // brings the child back to the origin
                      return child;
                  },
                  -1.5f, 1.5f},
        SweepCase{"BoxTurnedUnderStretchedParent",
                  [](GameObject& o) {
                      // The parent stretches along z; the child turned a quarter about y puts its
                      // own x axis along that stretch, so its box reaches 3 along z, not 1.
                      o.name = "Shark";
                      o.tag = "Untagged";
                      o.SetLocalScale({1, 1, 3});
                      GameObject* child = o.scene().CreateObject("Hook", &o);
                      child->tag = "Obstacle";
                      child->SetLocalEulerAngles({0, 90, 0});
                      child->AddComponent<BoxCollider>()->size = {2, 2, 2};
                      return child;
                  },
                  -3.5f, 3.5f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsFixture, ObstacleMovedIntoARestingCapsuleIsFollowed) {
    mover->SetPosition({0, 0, 0});
    GameObject* shark = Thing("Shark", "Obstacle", {10, 0, 0});
    shark->AddComponent<SphereCollider>();
    Step();
    EXPECT_TRUE(moverLog->lines.empty());
    shark->SetPosition({0.5f, 0, 0});  // a tween moves it; the capsule stays put
    Step();
    EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Begin Shark/Obstacle"}));
    EXPECT_TRUE(world().AreTouching(*capsule, *shark->GetComponent<SphereCollider>()));
    Step();  // neither moves: still touching
    EXPECT_EQ(moverLog->Count("Stay Shark/Obstacle"), 1u);
    shark->SetPosition({10, 0, 0});
    Step();
    EXPECT_EQ(moverLog->lines.back(), "End Shark/Obstacle");
}

TEST_F(PhysicsFixture, ResizedColliderIsRebuilt) {
    mover->SetPosition({0, 0, 0});
    GameObject* rock = Thing("Rock", "Obstacle", {0, 0, 2});
    auto* box = rock->AddComponent<BoxCollider>();
    Step();
    EXPECT_TRUE(moverLog->lines.empty());
    box->size = {1, 1, 4};  // now reaches to z = 0
    Step();
    EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Begin Rock/Obstacle"}));
}

}  // namespace
}  // namespace tt::test
