// Obstacles with health: the label's whole-number health, the colour stages that only go down,
// the damage carried toward impact reports, the net that drapes over the mermaid's body, and
// the switch for the cloth.
#include <algorithm>

#include "obstacles/RegisterObstacles.h"
#include "platform/content/Operations.h"
#include "tests/mermaid/MermaidFixture.h"
#include "tests/support/GameWorld.h"

namespace tt::test {
namespace {

class ObstacleWithHealthTest : public MermaidFixture {
protected:
    StageMaterials stages;
};

TEST_F(ObstacleWithHealthTest, LabelShowsTheWholeHealthAndStagesOnlyGoDown) {
    NetParts net = GameWorld(scene()).Net(stages, 100).net;
    struct Step {
        float damage;             // taken before the frame
        const char* text;         // the label after it
        const MaterialPtr* cords; // the stage material on the cords
        int stage;                // healthStage
    };
    const Step steps[] = {
        {0, "100", &stages.healthy, 2},
        {80.5f, "19", &stages.worn, 1},    // 19.5
        {13.6f, "5", &stages.breaking, 0}, // 5.9
        {5.9f, "0", &stages.breaking, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        if (s.damage > 0) net.obstacle->ReduceHealth(s.damage);
        Frames(1);
        EXPECT_EQ(net.label->text, s.text);
        EXPECT_EQ(net.cords->sharedMaterial(0), *s.cords);
        EXPECT_EQ(net.obstacle->healthStage, s.stage);
        EXPECT_EQ(net.frame->sharedMaterial(0), stages.frame) << "the first child keeps its own";
    }
    // Health that comes back does not bring a stage back.
    net.obstacle->health = 50;
    Frames(1);
    EXPECT_EQ(net.cords->sharedMaterial(0), stages.breaking);
    EXPECT_EQ(net.label->text, "50");
}

TEST_F(ObstacleWithHealthTest, EachStageMaterialIsAssignedOnce) {
    NetParts net = GameWorld(scene()).Net(stages, 30).net;
    Frames(1);
    ASSERT_EQ(net.cords->sharedMaterial(0), stages.healthy);
    MaterialPtr other = StageMaterials::Named("other");
    net.cords->SetSharedMaterial(0, other);
    Frames(3);
    EXPECT_EQ(net.cords->sharedMaterial(0), other) << "not assigned again every frame";
}

TEST_F(ObstacleWithHealthTest, AnObstacleAuthoredAtFourStartsOnTheLastStage) {
    // Every child after the first takes the stage, and is the only one ever applied.
    NetParts net = GameWorld(scene()).Net(stages, 4).net;
    MeshRenderer* floats = scene().CreateObject("Floats", net.root)->AddComponent<MeshRenderer>();
    Frames(1);
    EXPECT_EQ(net.obstacle->healthStage, 0);
    EXPECT_EQ(net.cords->sharedMaterial(0), stages.breaking);
    EXPECT_EQ(floats->sharedMaterial(0), stages.breaking);
    EXPECT_EQ(net.label->text, "4");
    Frames(5);
    EXPECT_EQ(net.cords->sharedMaterial(0), stages.breaking);
}

TEST_F(ObstacleWithHealthTest, DamageIsCarriedTowardOneImpactReportPerWholePoint) {
    // tempH shows the reports: each report takes 1 off it, at most one per call.
    struct Call {
        float damage;
        float tempH;   // after the call
        float health;  // after the call
    };
    struct Case {
        const char* what;
        float health;
        std::vector<Call> calls;
    };
    const Case cases[] = {
        {"0.4 three times: a report on the third", 100, {{0.4f, 0.4f, 99.6f}, {0.4f, 0.8f, 99.2f}, {0.4f, 0.2f, 98.8f}}},
        {"2.5 once: one report, 1.5 carried, so the next call reports again",
         100, {{2.5f, 1.5f, 97.5f}, {0.1f, 0.6f, 97.4f}}},
        {"health 3 reduced by 10 stops at 0", 3, {{10, 9, 0}}},
        {"health 0 takes no more", 0, {{5, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetParts net = GameWorld(scene()).Net(stages, c.health).net;
        for (const Call& call : c.calls) {
            net.obstacle->ReduceHealth(call.damage);
            EXPECT_NEAR(net.obstacle->tempH, call.tempH, 1e-5f);
            EXPECT_NEAR(net.obstacle->health, call.health, 1e-4f);
        }
    }
}

TEST_F(ObstacleWithHealthTest, TheNetDrapesOverTheMermaidsBody) {
    Build();
    NetParts net = GameWorld(scene()).Net(stages, 100, kPathPlace + glm::vec3(0, 0, 6)).net;
    // The cloth hangs just in front of the solid box, so her body presses into it before she stops.
    GameObject* cords = net.cords->gameObject();
    cords->SetLocalPosition({0, 1.5f, -0.6f});
    Cloth* cloth = cords->AddComponent<Cloth>();
    cloth->size = {3, 3};
    net.obstacle->fishNet = cloth;
    Frames(1);
    CapsuleCollider* body = mermaid->GetComponent<CapsuleCollider>();
    ASSERT_EQ(cloth->capsuleColliders.size(), 1u);
    EXPECT_EQ(cloth->capsuleColliders[0].Get(), body);

    mermaid->ChangeTailLength(5.0f, false);  // enough for a second of pushing
    mermaid->SetActive(true);
    Frames(60);
    ASSERT_EQ(follower->speed, mermaid->obstacleSpeed) << "she is pushing";
    const float restZ = cords->position().z;
    float furthest = restZ;
    for (const glm::vec3& p : cloth->particles()) furthest = std::max(furthest, p.z);
    EXPECT_GT(furthest, restZ + 0.2f) << "the net bulges around her";
}

TEST_F(ObstacleWithHealthTest, EnableClothSwitchesTheNetOnByItsOperation) {
    RegisterObstaclesTypes();
    NetParts net = GameWorld(scene()).Net(stages, 100).net;
    Cloth* cloth = net.cords->gameObject()->AddComponent<Cloth>();
    cloth->SetEnabled(false);
    net.obstacle->fishNet = cloth;
    Frames(1);
    EXPECT_FALSE(cloth->enabled()) << "stays as authored";
    ASSERT_TRUE(Operations::Invoke("ObstacleWithHealth.EnableCloth", net.root));
    EXPECT_TRUE(cloth->enabled());
}

TEST_F(ObstacleWithHealthTest, DestroyedOnceAndStillThereUntilTheEndOfTheFrame) {
    NetParts net = GameWorld(scene()).Net(stages, 100).net;
    Handle<GameObject> handle(net.root);
    Frames(1);
    EXPECT_EQ(net.obstacle->currentColor, ObstacleWithHealth::kNetColor) << "visible unless authored";
    EXPECT_EQ(net.obstacle->GetColor().a, 1.0f);
    net.obstacle->DestroyMe();
    EXPECT_TRUE(net.obstacle->isDestroyed());
    EXPECT_TRUE(handle);
    net.obstacle->DestroyMe();
    Frames(1);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace tt::test
