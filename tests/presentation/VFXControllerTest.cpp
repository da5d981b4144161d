// In-run feedback: each event's sound, haptic and effect, the effects' placement and their
// removal, a net's feedback heard from the run, the haptic throttle of worn-down obstacles and
// the vibration switch.
#include "presentation/VFXController.h"

#include <glm/gtc/epsilon.hpp>

#include "game/GameManager.h"
#include "obstacles/ObstacleWithHealth.h"
#include "platform/content/Template.h"
#include "platform/core/Euler.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RegisterRender.h"
#include "platform/core/Log.h"
#include "platform/services/Haptics.h"
#include "presentation/AudioManager.h"
#include "progress/SaveSystem.h"
#include "tests/support/GameTestScene.h"
#include "tests/support/GameWorld.h"

namespace tt::test {
namespace {

// Triggers feedback, directly on the controller or through the run, and compares what comes out
// with what the event should cause. Sounds and haptics are read back from two journal channels,
// and effects are found as particle objects at the scene's root. Tests that compare feedback clear
// the journal first, so the comparison covers just their own events. The haptic switch is static
// and outlives a scene, which is why the fixture sets it on both sides of a test.
class VFXControllerTest : public GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        RegisterTemplateLoader();
        RegisterRenderTypes();
        Assets::SetRoot(std::filesystem::path(TT_SOURCE_DIR) / "assets");
        Haptics::SetEnabled(true);
        GameWorld world(scene());
        world.SoundTable({"TailPickup", "CoinPickup", "BoostPickup", "TargetDestroyed"}).GameManager().Vfx();
        vfx = world.vfx;
        vfx->pearlPickupFX = Assets::Load<Template>("templates/fx/PearlPickup.json");
        vfx->hoopPickupFX = Assets::Load<Template>("templates/fx/HoopPickup.json");
        vfx->fishNetDestroyedFX = Assets::Load<Template>("templates/obstacles/net_destroyed_fx.json");
        touched = scene().CreateObject("Touched");
        touched->SetPosition({1, 2, 3});
        touched->SetEulerAngles({0, 90, 0});
        net = scene().CreateObject("Net");
        // Same place as the touched object, so one position check serves both the events that take
        // it and the destroyed net.
        net->SetPosition(touched->position());
        net->AddComponent<ObstacleWithHealth>()->currentColor = Color{0.9f, 0.2f, 0.3f, 1.0f};
        Frames(1);
    }
    void TearDown() override {
        Haptics::SetEnabled(true);
        GameTestScene::TearDown();
    }
    // What the journal holds, one line per record: "sound X", "haptic K[+rumble][ off]".
    std::vector<std::string> Feedback() {
        // The two channels are read one after the other, so sounds come before haptics in the
        // result whatever order they happened in. Order holds within a channel.
        std::vector<std::string> out;
        for (auto& r : Journal::Channel("sounds"))
            if (r["event"] == "play") out.push_back("sound " + r["name"].get<std::string>());
        for (auto& r : Journal::Channel("haptics"))
            out.push_back("haptic " + r["kind"].get<std::string>() + (r["rumble"].get<bool>() ? "+rumble" : "") +
                          (r["enabled"].get<bool>() ? "" : " off"));
        return out;
    }
    // Looks at root objects only, and passes over those already marked for destruction, which can
    // still be in the list.
    std::vector<GameObject*> Effects() {
        std::vector<GameObject*> out;
        for (auto& root : scene().roots())
            if (root->GetComponent<ParticleSystem>() && !root->destroyPending()) out.push_back(root.get());
        return out;
    }

    VFXController* vfx = nullptr;
    GameObject* touched = nullptr;
    GameObject* net = nullptr;  // an obstacle with health, tinted red
};

TEST_F(VFXControllerTest, EachEventsSoundHapticAndEffect) {
    struct Case {
        const char* what;
        std::function<void()> event;
        std::vector<std::string> feedback;
        size_t effects;
    };
    const Case cases[] = {
        {"tail pickup", [this] { vfx->TailPickup(touched); }, {"sound TailPickup", "haptic MediumImpact"}, 0},
        {"pearl", [this] { vfx->PearlPickup(touched); }, {"sound CoinPickup", "haptic Selection"}, 1},
        {"hoop", [this] { vfx->HoopPickup(touched); }, {"sound BoostPickup", "haptic RigidImpact"}, 1},
        {"hazard hit", [this] { vfx->ObstacleHit(); }, {"haptic HeavyImpact+rumble"}, 0},
        {"net worn", [this] { vfx->ObstacleWithHealthImpact(touched); }, {"haptic LightImpact"}, 0},
        {"net destroyed", [this] { vfx->ObstacleWithHealthDestroyed(net); },
         {"sound TargetDestroyed", "haptic HeavyImpact+rumble"}, 1},
    };
    for (const Case& c : cases) {
        Journal::Clear();
        c.event();
        EXPECT_EQ(Feedback(), c.feedback) << c.what;
        // No frame has run since the event, so the effect must be spawned, placed and already
        // emitting by the time the call returns.
        std::vector<GameObject*> spawned = Effects();
        ASSERT_EQ(spawned.size(), c.effects) << c.what;
        for (GameObject* fx : spawned) {
            EXPECT_TRUE(glm::all(glm::epsilonEqual(fx->position(), touched->position(), 1e-5f))) << c.what;
            EXPECT_FALSE(fx->GetComponent<ParticleSystem>()->particles().empty()) << c.what << ": it bursts at once";
        }
        Frames(150);  // effects remove themselves; the throttle runs out
        EXPECT_TRUE(Effects().empty()) << c.what;
    }
}

// The mermaid and a net do not call the controller: they tell the run, and it hears them there.
TEST_F(VFXControllerTest, AHazardHitAndANetsWearAndBreakReachTheEffectsThroughTheRun) {
    // The fixture's world was set up without a level manager, so it has no run to report to.
    // Reloading drops it together with the objects that vfx, touched and net point to; from here
    // on the test uses its own.
    ReloadEmpty();
    GameWorld world(scene());
    world.SoundTable({"TargetDestroyed"}).GameManager().LevelManager({GameWorld::LevelRow()}).Vfx();
    world.vfx->fishNetDestroyedFX = Assets::Load<Template>("templates/obstacles/net_destroyed_fx.json");
    GameObject* worn = scene().CreateObject("Net");
    worn->SetPosition({4, 0, 2});
    ObstacleWithHealth* obstacle = worn->AddComponent<ObstacleWithHealth>();
    obstacle->health = 10.0f;
    Frames(1);
    Journal::Clear();
    world.levels->run().HitHazard();
    EXPECT_EQ(Feedback(), (std::vector<std::string>{"haptic HeavyImpact+rumble"}));
    Journal::Clear();
    // Wear adds up across calls: the first 0.5 gives nothing, the second brings the total to 1 and
    // gives one light impact.
    obstacle->ReduceHealth(0.5f);
    EXPECT_TRUE(Feedback().empty()) << "half a point of health is no impact yet";
    obstacle->ReduceHealth(0.5f);
    EXPECT_EQ(Feedback(), (std::vector<std::string>{"haptic LightImpact"}));
    Frames(7);  // past the haptic throttle
    Journal::Clear();
    obstacle->DestroyMe();
    EXPECT_EQ(Feedback(), (std::vector<std::string>{"sound TargetDestroyed", "haptic HeavyImpact+rumble"}));
    std::vector<GameObject*> spawned = Effects();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(spawned[0]->position(), glm::vec3(4, 0, 2), 1e-5f))) << "the shreds fly where it broke";
}

TEST_F(VFXControllerTest, HoopEffectTakesTheHoopsRotationPearlEffectKeepsItsOwn) {
    vfx->HoopPickup(touched);
    vfx->PearlPickup(touched);
    std::vector<GameObject*> spawned = Effects();
    ASSERT_EQ(spawned.size(), 2u);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
    // hence the absolute value. The 90 degree turn keeps the two checks distinct: against the
    // identity it would give about 0.71.
    EXPECT_NEAR(std::abs(glm::dot(spawned[0]->rotation(), touched->rotation())), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(spawned[1]->rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

TEST_F(VFXControllerTest, DestroyedObstacleShredsTakeItsColour) {
    vfx->ObstacleWithHealthDestroyed(net);
    std::vector<GameObject*> spawned = Effects();
    ASSERT_EQ(spawned.size(), 1u);
    auto* particles = spawned[0]->GetComponent<ParticleSystem>();
    EXPECT_EQ(particles->startColor, (Color{0.9f, 0.2f, 0.3f, 1.0f}));
    // A burst fired before the colour was set would leave extra or wrongly coloured particles, so
    // both the count and the particles' colours are checked.
    ASSERT_EQ(particles->particles().size(), static_cast<size_t>(particles->burstCount)) << "one burst, not two";
    for (const Particle& p : particles->particles()) EXPECT_EQ(p.color, particles->startColor);
}

TEST_F(VFXControllerTest, TwoPearlsInOneFrame) {
    Journal::Clear();
    vfx->PearlPickup(touched);
    vfx->PearlPickup(touched);
    EXPECT_EQ(Effects().size(), 2u);
    EXPECT_EQ(Feedback(), (std::vector<std::string>{"sound CoinPickup", "sound CoinPickup", "haptic Selection",
                                                    "haptic Selection"}));
}

TEST_F(VFXControllerTest, WornDownHapticsAreThrottledToOnePerTenthOfASecond) {
    Journal::Clear();
    // The first call fires. The second, 3 frames later, falls inside the tenth of a second and is
    // dropped. The third comes 7 frames after the first but 4 after the second, so it fires only
    // if a dropped call does not restart the wait.
    vfx->ObstacleWithHealthImpact(touched);
    Frames(3);
    vfx->ObstacleWithHealthImpact(touched);
    Frames(4);
    vfx->ObstacleWithHealthImpact(touched);
    EXPECT_EQ(Feedback(), (std::vector<std::string>{"haptic LightImpact", "haptic LightImpact"}));
}

TEST_F(VFXControllerTest, VibrationOffStillPlaysSoundsAndEffects) {
    // Saving the setting also turns the haptic switch off at once and stores 0 under VIBRATE; the
    // 1 passed to GetInt is just the default for an absent key.
    SaveSystem::SetVibration(false);
    EXPECT_FALSE(Haptics::Enabled());
    EXPECT_EQ(PreferenceStore::GetInt("VIBRATE", 1), 0);
    Journal::Clear();
    vfx->PearlPickup(touched);
    // The request is still journalled with the switch off, marked as such, so a muted haptic can
    // be told from one that was not asked for.
    EXPECT_EQ(Feedback(), (std::vector<std::string>{"sound CoinPickup", "haptic Selection off"}));
    EXPECT_EQ(Effects().size(), 1u);
    VFXController::EnableVibration();
    EXPECT_TRUE(Haptics::Enabled());
}

TEST_F(VFXControllerTest, AMissingTemplateIsLoggedAndSpawnsNothing) {
    // An empty reference is the same as no template assigned. The call has to return without
    // spawning and name the field in the log's last line.
    vfx->pearlPickupFX = {};
    vfx->PearlPickup(touched);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(Log::Lines().back().text, "VFXController: pearlPickupFX is not set");
}

}  // namespace
}  // namespace tt::test
