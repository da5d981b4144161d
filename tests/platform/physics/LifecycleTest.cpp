// A contact whose other side stops taking part (disabled, deactivated, destroyed) ends once,
// cleanly; a side that comes back begins again.
#include <functional>

#include "tests/platform/physics/PhysicsFixture.h"

namespace tt::test {
namespace {

struct LeaveCase {
    const char* name;
    std::function<void(Scene&, GameObject& net, BoxCollider& collider)> leave;  // takes the net out
    const char* end;  // the mermaid's last line
};

class LeavingContact : public PhysicsFixture, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingContact, EndsOnceWithoutTouchingFreedMemory) {
    GameObject* parent = Thing("Level", "Untagged");
    GameObject* net = scene().CreateObject("Net", parent);
    net->tag = "ObstacleWithHealth";
    auto* box = net->AddComponent<BoxCollider>();
    box->size = {4, 4, 1};
    mover->SetPosition({0, 0, 0});
    Step();
    Step();
    ASSERT_EQ(moverLog->lines, (std::vector<std::string>{"Begin Net/ObstacleWithHealth", "Stay Net/ObstacleWithHealth"}));

    GetParam().leave(scene(), *net, *box);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_EQ(moverLog->lines.size(), 3u);
    EXPECT_EQ(moverLog->lines.back(), GetParam().end);
    EXPECT_EQ(world().TouchingPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingContact,
    ::testing::Values(
        LeaveCase{"ColliderDisabled", [](Scene&, GameObject&, BoxCollider& b) { b.SetEnabled(false); },
                  "End Net/ObstacleWithHealth"},
        LeaveCase{"ObjectDeactivated", [](Scene&, GameObject& o, BoxCollider&) { o.SetActive(false); },
                  "End Net/ObstacleWithHealth"},
        LeaveCase{"ParentDeactivated", [](Scene&, GameObject& o, BoxCollider&) { o.parent()->SetActive(false); },
                  "End Net/ObstacleWithHealth"},
        // Destroyed between frames: freed before the next step, reported as gone with its tag.
        LeaveCase{"ObjectDestroyed", [](Scene& s, GameObject& o, BoxCollider&) {
                      s.Destroy(&o);
                      s.ApplyDestroys();
                  },
                  "End gone/ObstacleWithHealth"},
        LeaveCase{"ParentDestroyed", [](Scene& s, GameObject& o, BoxCollider&) {
                      s.Destroy(o.parent());
                      s.ApplyDestroys();
                  },
                  "End gone/ObstacleWithHealth"},
        LeaveCase{"ColliderDestroyed", [](Scene& s, GameObject&, BoxCollider& b) {
                      s.Destroy(&b);
                      s.ApplyDestroys();
                  },
                  "End Net/ObstacleWithHealth"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PhysicsFixture, DisabledColliderBeginsAgainWhenEnabled) {
    auto* rock = Thing("Rock", "Obstacle")->AddComponent<BoxCollider>();
    mover->SetPosition({0, 0, 0});
    Step();
    rock->SetEnabled(false);
    Step();
    rock->SetEnabled(true);
    Step();
    EXPECT_EQ(moverLog->lines,
              (std::vector<std::string>{"Begin Rock/Obstacle", "End Rock/Obstacle", "Begin Rock/Obstacle"}));
}

TEST_F(PhysicsFixture, ColliderOnInactiveObjectTakesPartOnceActivated) {
    GameObject* rock = Thing("Rock", "Obstacle");
    rock->SetActive(false);
    rock->AddComponent<BoxCollider>();
    mover->SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(moverLog->lines.empty());
    rock->SetActive(true);
    Step();
    EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Begin Rock/Obstacle"}));
}

// The push of an obstacle with health: the mermaid's stay handler breaks it. The rest of that
// frame's steps see no more of it, and it is gone at the end of the frame.
TEST_F(PhysicsFixture, ObstacleDestroyedInAStayHandlerEndsAtTheNextStep) {
    struct Push : Component {
        int stays = 0;
        void OnContactStay(const Contact& c) override {
            if (++stays == 2) scene().Destroy(c.otherObject);
        }
    };
    mover->AddComponent<Push>();
    GameObject* net = Thing("Net", "ObstacleWithHealth");
    net->AddComponent<BoxCollider>();
    Handle<GameObject> netHandle(net);
    mover->SetPosition({0, 0, 0});
    Runtime::Frame(5 * Time::fixedDeltaTime);
    EXPECT_EQ(moverLog->lines, (std::vector<std::string>{"Begin Net/ObstacleWithHealth", "Stay Net/ObstacleWithHealth",
                                                         "Stay Net/ObstacleWithHealth", "End Net/ObstacleWithHealth"}));
    EXPECT_FALSE(netHandle);
    Step();
    EXPECT_EQ(moverLog->lines.size(), 4u);
}

TEST_F(PhysicsFixture, SceneTornDownMidContactIsClean) {
    Thing("Rock", "Obstacle")->AddComponent<BoxCollider>();
    mover->SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(world().TouchingPairCount(), 1u);
    Runtime::Shutdown();  // objects go first, then the physics world
    SUCCEED();
}

}  // namespace
}  // namespace tt::test
