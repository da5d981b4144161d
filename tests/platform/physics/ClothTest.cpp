// The cloth net: pinned along its top edge, it drapes under gravity, follows its object, is
// pushed aside by the capsules in its list (and only those), and rests while switched off.
#include <cmath>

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
        scene->Destroy(net->gameObject());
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

}  // namespace
}  // namespace tt::test
