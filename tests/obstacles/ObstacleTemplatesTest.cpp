// The obstacle templates as the levels will use them: each file is sound content, its hazard
// has the right behaviour and a collider tagged for the mermaid, and the net wires its label,
// cloth, stage materials and a visible colour for its destroyed effect.
#include <gtest/gtest.h>

#include "game/RegisterGame.h"
#include "obstacles/ObstacleController.h"
#include "obstacles/ObstacleWithHealth.h"
#include "obstacles/RegisterObstacles.h"
#include "platform/content/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RegisterRender.h"
#include "platform/ui/RegisterUi.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

// Builds the real template files into a test scene and inspects the objects that come out. SetUp
// registers the template loader and the component types and sets the asset root, all of which must
// be done before Make checks and instantiates a file. The tests read the authored wiring straight
// after Make, and run frames only for what shows at run time, such as the first stage material or
// the effect's removal.
class ObstacleTemplatesTest : public GameTestScene {
protected:
    void SetUp() override {
        GameTestScene::SetUp();
        RegisterTemplateLoader();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterUiTypes();
        RegisterGameTypes();
        RegisterObstaclesTypes();
        Assets::SetRoot(TT_SOURCE_DIR "/assets");
    }
    GameObject* Make(const std::string& file) {
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. A
        // file with problems is reported and loading is still tried.
        EXPECT_TRUE(CheckContentFile(file, ContentKind::Template).empty()) << file;
        return Instantiate(*Assets::Load<Template>(file), nullptr);
    }
    // Every collider in the tree sits on an object with `tag`; there is at least one.
    static void ExpectTaggedColliders(GameObject* root, const std::string& tag) {
        auto colliders = root->GetComponentsInChildren<Collider>();
        // Without this check a template that has no collider would pass, as the loop would have
        // nothing to look at. A failure here leaves only this helper; the calling test goes on.
        ASSERT_FALSE(colliders.empty());
        for (Collider* c : colliders) {
            // The tag is read from the collider's own object, so an untagged child fails even
            // under a tagged root.
            EXPECT_EQ(c->gameObject()->tag, tag) << c->gameObject()->Path();
            EXPECT_FALSE(c->isTrigger) << "solid: the mermaid needs contacts, not trigger entries";
        }
    }
};

TEST_F(ObstacleTemplatesTest, HazardsMoveByTheirKindAndAreTaggedForTheMermaid) {
    struct Case {
        const char* file;
        ObstacleType type;
    };
    const Case cases[] = {
        {"templates/obstacles/hook.json", ObstacleType::Hook},
        {"templates/obstacles/shark.json", ObstacleType::Shark},
        {"templates/obstacles/bomb.json", ObstacleType::Bomb},
        {"templates/obstacles/buzzsaw.json", ObstacleType::Buzzsaw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GameObject* hazard = Make(c.file);
        ASSERT_NE(hazard, nullptr);
        auto* controller = hazard->GetComponent<ObstacleController>();
        ASSERT_NE(controller, nullptr) << "the motion is on the root, which rush mode destroys whole";
        EXPECT_EQ(controller->type, c.type);
        ExpectTaggedColliders(hazard, "Obstacle");
        if (c.type == ObstacleType::Hook) {
            ASSERT_TRUE(controller->graplingHook);
            // The reference must lead into this instance's own tree, so that the part that spins
            // is the one hanging on this hook.
            EXPECT_TRUE(controller->graplingHook->IsChildOf(hazard));
            EXPECT_NE(controller->rotateFrom, controller->rotateTo) << "it swings";
        }
        if (c.type == ObstacleType::Shark) {
            // Stops the test before GetChild(0) is called on a shark without children. The body
            // has to be the first child, not merely present.
            ASSERT_GT(hazard->childCount(), 0u);
            EXPECT_EQ(hazard->GetChild(0)->name, "Body");
            EXPECT_NE(controller->movingEndValue, glm::vec3(0)) << "it patrols";
        }
    }
}

TEST_F(ObstacleTemplatesTest, FishNetWiresItsPartsAndHasAVisibleColour) {
    GameObject* net = Make("templates/obstacles/fishnet.json");
    auto* obstacle = net->GetComponent<ObstacleWithHealth>();
    ASSERT_NE(obstacle, nullptr);
    ExpectTaggedColliders(net, "ObstacleWithHealth");
    ASSERT_TRUE(obstacle->healthLabel);
    ASSERT_TRUE(obstacle->fishNet);
    // One material for each health stage: healthy, worn and breaking. The count is asserted first
    // because materials[0] is read below.
    ASSERT_EQ(obstacle->materials.size(), 3u);
    for (const MaterialPtr& m : obstacle->materials) EXPECT_TRUE(m);
    EXPECT_EQ(obstacle->currentColor.a, 1.0f) << "the destroyed effect would be invisible";
    EXPECT_EQ(obstacle->currentColor, obstacle->materials[0]->color) << "the net's own colour";

    // The first child keeps its look; the cloth's renderer comes after it and takes the stages.
    GameObject* cords = obstacle->fishNet->gameObject();
    // Stage materials skip child 0, so cords at index 0 would never change their look.
    EXPECT_GT(cords->GetSiblingIndex(), 0u);
    EXPECT_NE(cords->GetComponent<MeshRenderer>(), nullptr);
    Frames(1);
    // Holds only if the authored health starts on the healthy stage; a net authored at 4 would
    // already show the last material.
    EXPECT_EQ(cords->GetComponent<MeshRenderer>()->sharedMaterial(0), obstacle->materials[0]);
    // The cast drops the fraction, as the label does: 19.5 reads "19".
    EXPECT_EQ(obstacle->healthLabel->text, std::to_string(static_cast<int>(obstacle->health)));
}

TEST_F(ObstacleTemplatesTest, DestroyedNetEffectIsAOneOffThatRemovesItself) {
    GameObject* fx = Make("templates/obstacles/net_destroyed_fx.json");
    auto* particles = fx->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr) << "the effects controller tints the particle system on the root";
    EXPECT_FALSE(particles->looping);
    EXPECT_EQ(particles->stopAction, StopAction::Destroy);
    // A handle can still be asked after the object is destroyed, when the raw pointer fx must no
    // longer be used.
    Handle<GameObject> handle(fx);
    // Three seconds at 60 frames a second, the time within which the particles must end and the
    // stop action remove the object. A looping system would not stop by itself.
    Frames(180);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace tt::test
