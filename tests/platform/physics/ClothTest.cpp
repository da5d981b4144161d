// The cloth net: pinned along its top edge, it drapes under gravity, follows its object, is
// pushed aside by the capsules in its list (and only those), and rests while switched off.
// Once still it sleeps, and wakes when a listed capsule comes near, its object moves or a
// setting changes; a net that slept drapes over a capsule as one that never did.
#include <cmath>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/physics/Cloth.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace tt::test {
namespace {

class ClothTest : public PhysicsFixture {
protected:
    Cloth* MakeNet(const glm::vec3& at, const glm::vec3& euler = glm::vec3(0)) {
        GameObject* o = Thing("FishNet", "Untagged", at);
        o->SetEulerAngles(euler);
        Cloth* net = o->AddComponent<Cloth>();
        net->size = {2, 2};
        net->columns = 9;
        net->rows = 9;
        return net;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    static bool AllFinite(const std::vector<glm::vec3>& ps) {
        for (const auto& p : ps)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        return true;
    }
};

TEST_F(ClothTest, LaidFlatItDrapesBelowItsPinnedEdge) {
    // Turned so the rest shape lies flat, reaching from the pinned edge toward -z.
    Cloth* net = MakeNet({0, 5, 0}, {90, 0, 0});
    ASSERT_NEAR(net->Particle(4, 8).y, 5, 1e-4f) << "starts flat";
    Steps(150);
    ASSERT_TRUE(AllFinite(net->particles()));
    for (int c = 0; c < 9; ++c) EXPECT_NEAR(net->Particle(c, 0).y, 5, 1e-4f) << "the pinned edge holds";
    EXPECT_NEAR(net->Particle(4, 8).y, 5 - 2, 0.3f) << "the free edge hangs its length below, barely stretched";
    EXPECT_NEAR(net->Particle(4, 8).z, 0, 0.3f) << "and has swung in under the pinned edge";
    EXPECT_LT(net->Particle(4, 4).y, net->Particle(4, 0).y);
}

TEST_F(ClothTest, FollowsItsObject) {
    Cloth* net = MakeNet({0, 5, 0});
    Steps(10);
    net->gameObject()->SetPosition({3, 5, 0});
    Steps(100);
    EXPECT_NEAR(net->Particle(0, 0).x, 3 - 1, 1e-4f);
    EXPECT_NEAR(net->Particle(4, 8).x, 3, 0.1f) << "the free part came along";
}

TEST_F(ClothTest, CapsuleInItsListPushesItAndOthersPassThrough) {
    // A net hanging across the way at z = 0; the mermaid swims through its middle along +z.
    capsule->direction = CapsuleAxis::Z;
    capsule->radius = 0.3f;
    capsule->height = 1.6f;
    for (bool listed : {false, true}) {
        Cloth* net = MakeNet({0, 0, 0});
        if (listed) net->capsuleColliders = {capsule};
        for (int k = 0; k <= 40; ++k) StepAt({0, -1, -2.0f + 0.05f * static_cast<float>(k)});  // to z = 0
        ASSERT_TRUE(AllFinite(net->particles()));
        glm::vec3 middle = net->Particle(4, 4);
        if (listed)
            EXPECT_GT(middle.z, 0.1f) << "pushed ahead of the capsule";
        else
            EXPECT_NEAR(middle.z, 0, 0.02f) << "not in its list: no collision";
        scene().Destroy(net->gameObject());
        Step();
    }
}

TEST_F(ClothTest, SwitchedOffItRestsAndStartsAgainFromRest) {
    Cloth* net = MakeNet({0, 5, 0}, {90, 0, 0});
    net->SetEnabled(false);
    Steps(50);
    EXPECT_NEAR(net->Particle(4, 8).y, 5, 1e-4f) << "off: no simulation";
    EXPECT_NEAR(net->Particle(4, 8).z, -2, 1e-4f);
    net->SetEnabled(true);
    Steps(50);
    EXPECT_LT(net->Particle(4, 8).y, 4);
    net->SetEnabled(false);
    EXPECT_NEAR(net->Particle(4, 8).y, 5, 1e-4f) << "switched off again: back to rest";
}

// A net far from the origin (as in a level) settles and sleeps; what wakes it, and what not.
TEST_F(ClothTest, AStillNetSleepsUntilSomethingWakesIt) {
    struct Case {
        const char* what;
        std::function<void(Cloth&)> change;
        bool wakes;
    };
    const glm::vec3 at{10, 5, 600};
    const std::vector<Case> cases = {
        {"nothing", [](Cloth&) {}, false},
        {"an unlisted capsule in its middle", [&](Cloth&) { mover->SetPosition(at + glm::vec3(0, -1, 0)); }, false},
        {"a listed capsule far off", [&](Cloth& n) { n.capsuleColliders = {capsule}; mover->SetPosition(at + glm::vec3(0, -1, -8)); }, false},
        {"a listed capsule within reach", [&](Cloth& n) { n.capsuleColliders = {capsule}; mover->SetPosition(at + glm::vec3(0, -1, -1.8f)); }, true},
        {"its object moved", [](Cloth& n) { n.gameObject()->SetPosition(n.gameObject()->position() + glm::vec3(0.5f, 0, 0)); }, true},
        {"a setting changed", [](Cloth& n) { n.gravity = {0, -4, 0}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cloth* net = MakeNet(at);
        capsule->radius = 0.3f;
        mover->SetPosition({0, 0, -10});
        Steps(100);
        ASSERT_TRUE(net->asleep()) << "settled";
        const std::vector<glm::vec3> resting = net->particles();
        Steps(20);
        EXPECT_TRUE(net->particles() == resting) << "asleep, it does not step";
        c.change(*net);
        Step();
        EXPECT_EQ(net->asleep(), !c.wakes);
        if (c.wakes) {
            Steps(5);
            EXPECT_TRUE(net->particles() != resting) << "awake, it steps";
        }
        scene().Destroy(net->gameObject());
        net->capsuleColliders.clear();
        Step();
    }
}

TEST_F(ClothTest, ANetThatSleptDrapesOverACapsuleAsOneThatNeverDid) {
    // Two nets side by side, each with a capsule of its own. The first one's capsule waits far
    // off, so it sleeps; the second one's waits within reach, so it simulates all along.
    Cloth* slept = MakeNet({0, 0, 0});
    Cloth* awake = MakeNet({40, 0, 0});
    GameObject* other = scene().CreateObject("Other");
    CapsuleCollider* second = other->AddComponent<CapsuleCollider>();
    for (CapsuleCollider* c : {capsule, second}) {
        c->direction = CapsuleAxis::Z;
        c->radius = 0.3f;
        c->height = 1.6f;
    }
    slept->capsuleColliders = {capsule};
    awake->capsuleColliders = {second};
    auto place = [&](float z, float sleptZ) {
        mover->SetPosition({0, -1, sleptZ});
        other->SetPosition({40, -1, z});
        Step();
    };
    for (int k = 0; k < 100; ++k) place(-1.8f, -30.0f);
    ASSERT_TRUE(slept->asleep());
    ASSERT_FALSE(awake->asleep()) << "a capsule within reach keeps it simulating";
    for (int k = 0; k <= 40; ++k) {
        float z = -1.8f + 0.05f * static_cast<float>(k);  // through the net's plane to z = 0.2
        place(z, z);
    }
    ASSERT_TRUE(AllFinite(slept->particles()));
    EXPECT_GT(slept->Particle(4, 4).z, 0.1f) << "pushed ahead of the capsule";
    for (size_t i = 0; i < slept->particles().size(); ++i)
        EXPECT_NEAR(glm::distance(slept->particles()[i] + glm::vec3(40, 0, 0), awake->particles()[i]), 0.0f, 0.01f) << "particle " << i;
}

}  // namespace
}  // namespace tt::test
