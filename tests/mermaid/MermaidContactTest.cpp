// The mermaid's contact with what stands on the path, through real colliders and physics steps:
// the push speed chosen from a net's health, the push that wears a net down at a cost of tail,
// death mid-push, leaving a net sideways, hazard hits, rush mode, and a net destroyed once.
#include <cmath>
#include <functional>

#include "obstacles/ObstacleController.h"
#include "platform/animation/ArmRig.h"
#include "platform/animation/RigBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/SaveSystem.h"
#include "tests/mermaid/MermaidFixture.h"
#include "tests/support/GameWorld.h"

namespace tt::test {
namespace {

// How far along the path (from the mermaid's start) the things she meets stand.
constexpr float kAhead = 6.0f;

class MermaidContactTest : public MermaidFixture {
protected:
    // The scene, one frame for the first frames, then a tail of `tailLength` and swimming.
    void Swim(float tailLength = 1.0f) {
        Build();
        Frames(1);
        mermaid->ChangeTailLength(tailLength, false);
        mermaid->SetActive(true);
    }
    // A point on the path `along` units past the start, shifted sideways by `across`.
    glm::vec3 OnPath(float along, float across = 0.0f) const { return kPathPlace + glm::vec3(across, 0, along); }
    NetParts NetAhead(float health, float along = kAhead) {
        return GameWorld(scene()).Net(stages, health, OnPath(along)).net;
    }
    GameObject* HazardAhead(float along = kAhead) {
        GameObject* o = scene().CreateObject("Hook");
        o->tag = "Obstacle";
        o->SetPosition(OnPath(along));
        o->AddComponent<BoxCollider>()->size = {2, 2, 0.4f};
        return o;
    }
    // Runs frames of `stepsPerFrame` physics steps until `done` or `maxFrames`; the frames run.
    int FramesUntil(const std::function<bool()>& done, int maxFrames = 600, int stepsPerFrame = 1) {
        int n = 0;
        while (!done() && n < maxFrames) {
            Runtime::Frame(Time::fixedDeltaTime * static_cast<float>(stepsPerFrame));
            ++n;
        }
        return n;
    }
    bool Pushing() const { return mermaid->pushSpeed != 1.0f && follower->speed == mermaid->obstacleSpeed; }
    float Tail() const { return tail->LengthMultiplier(); }
    float Z() const { return mermaid->gameObject()->position().z; }
    // Gives her arms: a rig builder on her object and an arm rig on her model.
    ArmRig* Arms() {
        auto* builder = mermaid->gameObject()->AddComponent<RigBuilder>();
        builder->SetEnabled(false);
        mermaid->rigBuilder = builder;
        ArmRig* rig = mermaid->mermaidModel->AddComponent<ArmRig>();
        mermaid->armsRig = rig;
        return rig;
    }

    StageMaterials stages;
};

TEST_F(MermaidContactTest, PushSpeedComesFromTheHealthAtFirstTouch) {
    struct Case {
        float health;
        float pushSpeed;
    };
    for (const Case& c : {Case{10, 2}, Case{10.5f, 3}, Case{30, 3}, Case{50, 4}, Case{100, 6}, Case{101, 7}}) {
        SCOPED_TRACE(testing::Message() << "health " << c.health);
        ReloadEmpty();
        Swim(5.0f);
        NetAhead(c.health);
        FramesUntil([&] { return Pushing(); });
        EXPECT_FLOAT_EQ(mermaid->pushSpeed, c.pushSpeed);
        // With the default obstacle speed of 0 she stands while she pushes.
        const float z = Z();
        Steps(5);
        EXPECT_FLOAT_EQ(Z(), z);
        EXPECT_LT(z, OnPath(kAhead).z);
    }
}

TEST_F(MermaidContactTest, PushingThroughANetOfTenCostsOneTailAtAnyStrength) {
    struct Case {
        int strength;       // stored strength level
        int stepsPerFrame;  // physics steps in each frame
    };
    int stepsAtLowStrength = 0;
    for (const Case& c : {Case{1, 1}, Case{11, 1}, Case{1, 2}}) {
        SCOPED_TRACE(testing::Message() << "strength " << c.strength << ", " << c.stepsPerFrame << " steps a frame");
        ReloadEmpty();
        PreferenceStore::SetInt(SaveSystem::PPK_STRENGTH_LVL, c.strength);
        Swim(3.0f);
        NetParts net = NetAhead(10);
        Handle<GameObject> netObject(net.root);
        FramesUntil([&] { return Pushing(); });
        const int frames = FramesUntil([&] { return !netObject; }, 600, c.stepsPerFrame);
        ASSERT_FALSE(netObject) << "the net broke";
        // A whole push costs a tenth of the health; the last step's damage may pass 0 a little.
        EXPECT_NEAR(Tail(), 2.0f, 0.04f);
        EXPECT_FALSE(mermaid->isDead);
        EXPECT_FLOAT_EQ(follower->speed, mermaid->speed) << "she swims on";
        const float z = Z();
        Steps(3);
        EXPECT_GT(Z(), z);
        if (c.strength == 1 && c.stepsPerFrame == 1) stepsAtLowStrength = frames;
        if (c.strength == 11) {
            EXPECT_LT(frames, stepsAtLowStrength) << "a stronger push is shorter";
        }
    }
}

TEST_F(MermaidContactTest, DeathMidPushLeavesTheNetWithTheHealthItHasLeft) {
    Swim(1.0f);
    NetParts net = NetAhead(10);
    Handle<GameObject> netObject(net.root);
    FramesUntil([&] { return mermaid->isDead; });
    ASSERT_TRUE(mermaid->isDead);
    const float left = net.obstacle->health;
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(left, 1.2f) << "the tail ran out when the net was nearly through";
    Steps(30);
    ASSERT_TRUE(netObject) << "the net stays";
    EXPECT_FLOAT_EQ(net.obstacle->health, left) << "a dead mermaid pushes no more";
    EXPECT_EQ(net.label->text, "0");
    EXPECT_EQ(Count("analytics", "event", "mission_failed"), 1u);

    // A hazard that reaches her afterwards changes nothing: the run was failed once.
    GameObject* hazard = HazardAhead();
    hazard->SetPosition(mermaid->gameObject()->position());
    Steps(3);
    EXPECT_EQ(Count("analytics", "event", "mission_failed"), 1u);
}

TEST_F(MermaidContactTest, LeavingANetSidewaysRestoresSpeedAndLowersTheArms) {
    Swim(5.0f);
    ArmRig* rig = Arms();
    NetParts net = NetAhead(100);
    FramesUntil([&] { return Pushing(); });
    Steps(20);
    EXPECT_FLOAT_EQ(rig->weight, 1.0f) << "the arms are up after 0.3 s of pushing";
    EXPECT_TRUE(mermaid->rigBuilder->enabled());

    axis = 1.0f;  // she steers out to the side
    FramesUntil([&] { return follower->speed == mermaid->speed; }, 120);
    axis = 0.0f;
    EXPECT_FLOAT_EQ(follower->speed, mermaid->speed);
    EXPECT_GT(follower->motionOffset.x, 1.5f);
    const float left = net.obstacle->health;
    EXPECT_LT(left, 100.0f);
    Steps(25);
    EXPECT_FLOAT_EQ(net.obstacle->health, left) << "the net keeps what it lost";
    EXPECT_FLOAT_EQ(rig->weight, 0.0f);
    EXPECT_FALSE(mermaid->rigBuilder->enabled()) << "the lowered arms switch the rig off";
}

TEST_F(MermaidContactTest, HazardHitLeavesThreeTenthsOfALongerTailAndKillsAShorterOne) {
    struct Case {
        float tail;
        float after;
        bool dead;
    };
    for (const Case& c : {Case{2.0f, 0.3f, false}, Case{0.31f, 0.3f, false}, Case{0.3f, 0.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "tail " << c.tail);
        ReloadEmpty();
        Swim(c.tail);
        GameObject* model = mermaid->mermaidModel.Get();
        Handle<GameObject> hazard(HazardAhead());
        FramesUntil([&] { return Tail() != c.tail; }, 120);
        EXPECT_FLOAT_EQ(Tail(), c.after);
        EXPECT_EQ(mermaid->isDead, c.dead);
        Frames(3);
        EXPECT_NE(model->localScale(), glm::vec3(1)) << "her model shakes";
        Frames(60);
        EXPECT_EQ(model->localScale(), glm::vec3(1)) << "for 0.8 s";
        EXPECT_TRUE(hazard) << "outside rush mode the hazard stays";
        EXPECT_FLOAT_EQ(Tail(), c.after) << "one hit per touch";
    }
}

TEST_F(MermaidContactTest, RushModeSmashesBothKindsWithoutCost) {
    Swim(1.0f);
    mermaid->RushMode(true);
    // A hook whose collider is on its hook part: the whole hazard goes, with its motion.
    GameObject* hook = scene().CreateObject("HookHazard");
    hook->SetPosition(OnPath(kAhead) + glm::vec3(0, 3, 0));
    hook->AddComponent<ObstacleController>()->rotateTo = {0, 0, 20};
    GameObject* part = scene().CreateObject("HookPart", hook);
    part->tag = "Obstacle";
    part->SetLocalPosition({0, -3, 0});
    part->AddComponent<BoxCollider>()->size = {2, 2, 0.4f};
    Handle<GameObject> hookHandle(hook);
    NetParts net = NetAhead(100, kAhead + 12);
    Handle<GameObject> netHandle(net.root);

    FramesUntil([&] { return Z() > OnPath(kAhead + 20).z; }, 120);
    EXPECT_FALSE(hookHandle) << "the hazard is destroyed";
    EXPECT_FALSE(netHandle) << "the net breaks at first touch";
    EXPECT_FLOAT_EQ(Tail(), 1.0f);
    EXPECT_FALSE(mermaid->isDead);
    EXPECT_EQ(mermaid->mermaidModel->localScale(), glm::vec3(1)) << "no hit shake";
    EXPECT_FLOAT_EQ(mermaid->pushSpeed, 1.0f) << "no push began";
    EXPECT_FLOAT_EQ(follower->speed, mermaid->rushSpeed) << "the smashed net's contact end keeps the rush";
}

TEST_F(MermaidContactTest, ANetLeftInRushModeKeepsTheRushSpeed) {
    Swim(5.0f);
    NetParts net = NetAhead(100);
    FramesUntil([&] { return Pushing(); });
    Steps(5);
    mermaid->RushMode(true);
    FramesUntil([&] { return Z() > OnPath(kAhead + 3).z; }, 120);
    EXPECT_FLOAT_EQ(follower->speed, mermaid->rushSpeed);
    EXPECT_GT(net.obstacle->health, 0.0f) << "a push that began before the rush is not a smash";
}

TEST_F(MermaidContactTest, ANetWithTwoCollidersIsDestroyedOnceAndChargedOnce) {
    // Two tagged halves meet where she swims, so both are touched in the same steps.
    auto twoHalves = [&](float health, float along) {
        NetParts net = GameWorld(scene()).Net(stages, health, OnPath(along)).net;
        net.root->tag = "Untagged";
        net.root->GetComponent<BoxCollider>()->SetEnabled(false);
        for (float x : {-0.75f, 0.75f}) {
            GameObject* half = scene().CreateObject("Half", net.root);
            half->tag = "ObstacleWithHealth";
            half->SetLocalPosition({x, 0, 0});
            half->AddComponent<BoxCollider>()->size = {1.5f, 3, 0.4f};
        }
        return net;
    };

    // Pushed through: the step that breaks it charges the tail for the first half only. With
    // health 9.7 and 0.252 a touch (strength 1), the 39th touch breaks it, the first of a step.
    Swim(3.0f);
    NetParts pushed = twoHalves(9.7f, kAhead);
    Handle<GameObject> pushedHandle(pushed.root);
    FramesUntil([&] { return !pushedHandle; });
    ASSERT_FALSE(pushedHandle);
    const float perTouch = mermaid->pushPower * 2.0f * Time::fixedDeltaTime;
    const float touches = std::ceil(9.7f / perTouch);
    EXPECT_NEAR(3.0f - Tail(), 0.1f * perTouch * touches, 0.002f);

    // Smashed in rush mode: both halves touched at once, one destruction.
    mermaid->RushMode(true);
    NetParts smashed = twoHalves(100, kAhead + 15);
    ObstacleWithHealth* obstacle = smashed.obstacle;
    FramesUntil([&] { return obstacle->isDestroyed(); }, 120);
    EXPECT_TRUE(obstacle->isDestroyed());
    obstacle->DestroyMe();  // a later call in the same frame does nothing
    Frames(1);
    EXPECT_NEAR(Tail(), 3.0f - 0.1f * perTouch * touches, 1e-5f) << "the smash cost nothing";
}

}  // namespace
}  // namespace tt::test
