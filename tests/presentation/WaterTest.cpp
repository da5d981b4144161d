// Water visuals: WaterColor's private tinted copies, tiling from the plane's scale with its
// clamp, the scroll of both layers on both faces whatever the frame rate, a missing face, and
// UW's clock-driven scroll; stopped time stops both.
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "presentation/UW.h"
#include "presentation/WaterColor.h"
#include "tests/support/GameTestScene.h"

namespace tt::test {
namespace {

// Builds a water plane with two faces, runs frames and checks the materials its component leaves
// on the renderers. At creation the component copies the material of a face it is given and sets
// tint and tiling on the copy; frames then move two offsets, which go to the main and detail
// layers of the copies. Both faces begin with the same material object, so a write that missed the
// copies would show up there. UW is tested on a renderer of its own.
void ExpectVec(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class WaterTest : public GameTestScene {
protected:
    // A plane object with a surface and an underside child, each with a shared material.
    WaterColor* MakeWater(glm::vec3 scale, float tilling, bool withSurface = true, bool withUnder = true) {
        GameObject* plane = scene().CreateObject("Water");
        plane->SetLocalScale(scale);
        shared = std::make_shared<Material>();
        shared->name = "water";
        auto face = [&](const char* name) {
            auto* r = scene().CreateObject(name, plane)->AddComponent<MeshRenderer>();
            r->SetSharedMaterial(0, shared);
            return r;
        };
        surfaceRenderer = face("Surface");
        underRenderer = face("Under");
        // Fields are set before creation, as content sets them.
        auto water = std::make_unique<WaterColor>();
        water->textureTilling = tilling;
        if (withSurface) water->surface = surfaceRenderer;
        if (withUnder) water->under = underRenderer;
        // Attach takes over the finished component and wakes it here, so tint and tiling are in
        // place on return and tests can check them without running a frame.
        return static_cast<WaterColor*>(plane->Attach(std::move(water)));
    }
    static const Material& Of(MeshRenderer* r) { return *r->sharedMaterial(0); }

    MaterialPtr shared;                     // the material both faces start with
    MeshRenderer* surfaceRenderer = nullptr;
    MeshRenderer* underRenderer = nullptr;
};

TEST_F(WaterTest, CreationTintsPrivateCopies) {
    WaterColor* water = MakeWater({1, 1, 1}, 1);
    ASSERT_TRUE(water->matSurf && water->matUnd);
    EXPECT_NE(water->matSurf, shared);
    EXPECT_EQ(surfaceRenderer->sharedMaterial(0), water->matSurf);
    EXPECT_EQ(underRenderer->sharedMaterial(0), water->matUnd);
    EXPECT_EQ(water->matSurf->color, Color(0.55f, 0.55f, 0.55f, 0.44f));
    EXPECT_EQ(water->matUnd->color, Color(0.55f, 0.55f, 0.45f, 0.56f));
    EXPECT_EQ(shared->color, Color(1, 1, 1, 1)) << "the shared material is left alone";
}

TEST_F(WaterTest, TilingFollowsTheScaleWithinItsBounds) {
    struct Case {
        glm::vec3 scale;
        float tilling;
        glm::vec2 tiling;  // expected on both layers of both faces
    };
    // Tiling is x and z of the scale times tilling, held between 0.001 and 1000. In the second row
    // 0.001 * 0.1 = 0.0001 is raised to 0.001; in the third 500 * 10 = 5000 and 2000 * 10 = 20000
    // both drop to 1000; the last gives 3 * 0.5 = 1.5 and 4 * 0.5 = 2.
    const Case cases[] = {
        {{20, 1, 50}, 1.0f, {20, 50}},
        {{0.001f, 1, 0.001f}, 0.1f, {0.001f, 0.001f}},  // clamped up
        {{500, 1, 2000}, 10.0f, {1000, 1000}},          // clamped down
        {{3, 7, 4}, 0.5f, {1.5f, 2}},                   // y plays no part
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilling);
        ReloadEmpty();
        MakeWater(c.scale, c.tilling);
        for (MeshRenderer* r : {surfaceRenderer, underRenderer})
            for (const char* layer : {Material::kMainTex, Material::kDetailTex})
                ExpectVec(Of(r).GetTextureScale(layer), c.tiling);
    }
}

TEST_F(WaterTest, LayersScrollAtTheirRatesWhateverTheFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        ReloadEmpty();
        WaterColor* water = MakeWater({1, 1, 1}, 1);
        // Ten seconds at each rate: 300, 600 or 1440 frames. The offsets expected below mean 0.01
        // and 0.02 a second for the first layer, -0.02 and -0.015 for the second.
        const int frames = static_cast<int>(fps * 10.0f);
        for (int i = 0; i < frames; ++i) Runtime::Frame(1.0f / fps);
        // Adding up as many as 1440 small steps gathers rounding error, so the tolerance is wider
        // than the default.
        ExpectVec(water->offset1, {0.1f, 0.2f}, 1e-3f);
        ExpectVec(water->offset2, {-0.2f, -0.15f}, 1e-3f);
        for (MeshRenderer* r : {surfaceRenderer, underRenderer}) {
            ExpectVec(Of(r).GetTextureOffset(Material::kMainTex), water->offset1);
            ExpectVec(Of(r).GetTextureOffset(Material::kDetailTex), water->offset2);
        }
    }
}

TEST_F(WaterTest, StoppedTimeStopsBoth) {
    WaterColor* water = MakeWater({1, 1, 1}, 1);
    auto* uw = scene().CreateObject("Shafts")->AddComponent<UW>();
    auto* shafts = uw->gameObject()->AddComponent<MeshRenderer>();
    shafts->SetSharedMaterial(0, std::make_shared<Material>());
    Frames(30);
    const glm::vec2 before = water->offset1;
    const glm::vec2 uwBefore = shafts->sharedMaterial(0)->mainTextureOffset();
    // The time scale is static, so it is set back before the checks and cannot stop time for later
    // tests.
    Time::timeScale = 0.0f;
    Frames(60);
    Time::timeScale = 1.0f;
    EXPECT_EQ(water->offset1, before);
    EXPECT_EQ(shafts->sharedMaterial(0)->mainTextureOffset(), uwBefore);
}

TEST_F(WaterTest, OnlyTheUndersideSet) {
    WaterColor* water = MakeWater({20, 1, 50}, 1, /*withSurface=*/false);
    Frames(60);
    // With no renderer set for the surface no copy is made, and the underside works alone. The
    // surface keeps the shared material, whose tiling and offset must still be the defaults.
    EXPECT_FALSE(water->matSurf);
    EXPECT_EQ(surfaceRenderer->sharedMaterial(0), shared) << "the surface is untouched";
    EXPECT_EQ(shared->GetTextureScale(Material::kMainTex), glm::vec2(1, 1));
    EXPECT_EQ(shared->GetTextureOffset(Material::kMainTex), glm::vec2(0, 0));
    EXPECT_EQ(Of(underRenderer).color, Color(0.55f, 0.55f, 0.45f, 0.56f));
    ExpectVec(Of(underRenderer).GetTextureScale(Material::kDetailTex), {20, 50});
    ExpectVec(Of(underRenderer).GetTextureOffset(Material::kMainTex), water->offset1);
}

TEST_F(WaterTest, UWScrollsByTheClock) {
    auto* object = scene().CreateObject("Shafts");
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(0, std::make_shared<Material>());
    object->AddComponent<UW>();
    Frames(600);
    // 600 frames bring both coordinates to 5. The offset is not wrapped into 0 to 1, where a whole
    // number would read as 0.
    ExpectVec(renderer->sharedMaterial(0)->mainTextureOffset(), {5, 5}, 1e-3f);
}

}  // namespace
}  // namespace tt::test
