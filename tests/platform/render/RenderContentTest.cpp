// The render components and assets as a scene file writes them.
#include <gtest/gtest.h>

#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/VirtualCamera.h"

namespace tt {
namespace {

// Gives each test a fresh scene and resets what outlives a test: the asset cache and the static
// render settings. Resetting on both sides keeps the tests independent of their order and leaves
// nothing behind for other suites.
class RenderContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene files name component types, so registration has to come before a test populates
        // its scene.
        RegisterRenderTypes();
        Assets::SetRoot("tests/fixtures/render");
        Assets::ClearCache();
        RenderSettings::Reset();
    }
    void TearDown() override {
        RenderSettings::Reset();
        Assets::ClearCache();
    }
    // Built before SetUp runs and destroyed after TearDown, so its components are still alive
    // while the cache is being cleared.
    Scene scene{"reef", 0};
};

TEST_F(RenderContentTest, ASceneFileSetsEveryRenderComponent) {
    PopulateScene(scene, "scenes/reef.json");
    // Loading writes the static settings, not a member of the scene, which is why the fixture
    // resets them.
    EXPECT_TRUE(RenderSettings::current.fog);
    EXPECT_FLOAT_EQ(RenderSettings::current.fogEndDistance, 50);
    EXPECT_NEAR(RenderSettings::current.skyTop.b, 0.9f, 1e-6f);

    Light* sun = scene.Find("Sun")->GetComponent<Light>();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->type, LightType::Directional);
    EXPECT_FLOAT_EQ(sun->intensity, 0.9f);

    Camera* cam = Camera::Main(scene);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clearFlags, ClearFlags::SolidColor);
    // A layer inside the mask and one outside it are both checked, so a mask of everything or of
    // nothing would fail.
    EXPECT_TRUE(cam->cullingMask.Contains(Layers::Index("UnderWater")));
    EXPECT_FALSE(cam->cullingMask.Contains(Layers::Index("AboveWater")));
    CameraBrain* brain = cam->GetComponent<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    // Asked for straight after loading, with no frame run in between, so the brain must be able to
    // choose a camera without an update.
    VirtualCamera* live = brain->ActiveVirtualCamera();
    ASSERT_NE(live, nullptr);
    // The file refers to another object of the scene, and the reference must resolve to that same
    // object, not to a copy.
    EXPECT_EQ(live->follow.Get(), scene.Find("Target"));
    EXPECT_EQ(live->lookAt.Get(), scene.Find("Target"));
    EXPECT_FLOAT_EQ(live->lens.fieldOfView, 89.89f);
    EXPECT_FLOAT_EQ(live->body.zDamping, 2.67f);
    EXPECT_FLOAT_EQ(live->body.xDamping, 1.0f);  // unset fields keep their defaults
    EXPECT_EQ(live->aim.trackedObjectOffset, glm::vec3(0, 0.5f, 0));

    MeshRenderer* body = scene.Find("Body")->GetComponent<MeshRenderer>();
    MeshRenderer* segment = scene.Find("Body/Segment")->GetComponent<MeshRenderer>();
    MeshRenderer* pearl = scene.Find("Pearl")->GetComponent<MeshRenderer>();
    EXPECT_EQ(body->primitive, PrimitiveKind::Capsule);
    ASSERT_EQ(body->sharedMaterials().size(), 2u);
    EXPECT_EQ(body->sharedMaterial(0), pearl->sharedMaterial(0));  // one file, one live material
    EXPECT_TRUE(segment->skinned);
    // Slot 0 of the segment and slot 1 of the body name the same material, so sharing works across
    // different slots and not just equal ones.
    EXPECT_EQ(segment->DrawnMaterial(0), body->sharedMaterial(1).get());
    // Game code finds the skinned renderers under a model and keeps them updating off screen.
    for (MeshRenderer* r : scene.Find("Body")->GetComponentsInChildren<MeshRenderer>(true))
        if (r->skinned) r->updateWhenOffscreen = true;
    EXPECT_TRUE(segment->updateWhenOffscreen);
    // Holds whether or not the search also returns the body's own renderer, because the loop
    // changes skinned ones alone.
    EXPECT_FALSE(body->updateWhenOffscreen);

    ParticleSystem* burst = scene.Find("Burst")->GetComponent<ParticleSystem>();
    EXPECT_EQ(burst->shape, ParticleShape::Sphere);
    EXPECT_EQ(burst->burstCount, 12);
    EXPECT_FALSE(burst->isPlaying());
    // 0x40 is 64, so the expected blue is 64 / 255, about 0.251.
    EXPECT_NEAR(burst->startColor.b, 0x40 / 255.0f, 1e-6f);

    ParticleSystem* lines = scene.Find("SpeedLines")->GetComponent<ParticleSystem>();
    EXPECT_EQ(lines->renderMode, ParticleRenderMode::Stretched);
    EXPECT_FLOAT_EQ(lines->lengthScale, 12);
    EXPECT_FLOAT_EQ(lines->speedScale, 0.05f);
}

// A misspelt choice has to stop the load with an error that names the file, the field and a valid
// alternative, instead of quietly falling back to a default.
TEST_F(RenderContentTest, AnUnknownNameOfAChoiceIsAContentError) {
    struct Case {
        const char* file;
        const char* field;     // where the error points
        const char* expected;  // a name the message offers instead
    };
    const Case cases[] = {{"scenes/bad-primitive.json", "primitive", "RoundedBox"},
                          {"scenes/bad-render-mode.json", "renderMode", "Stretched"}};
    for (const Case& c : cases) {
        // A new scene for each file, so whatever a failed load leaves half built cannot affect the
        // next case.
        Scene fresh{"bad", 0};
        try {
            PopulateScene(fresh, c.file);
            // Reached when nothing was thrown. An exception of another type is not caught here and
            // fails the test by itself.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), c.file);
            // A substring is enough, so the objects around the field in the file can move without
            // breaking the test.
            EXPECT_NE(e.jsonPath().find(c.field), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tt
