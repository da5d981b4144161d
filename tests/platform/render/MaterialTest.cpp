// Materials and textures as content writes them, and how renderers share or copy them.
#include <gtest/gtest.h>

#include "platform/content/Assets.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/Texture.h"

namespace tt {
namespace {

// Checks how material and texture files become objects, and how renderers share or copy them.
// Files are read through Assets::Load, with the cache emptied before and after each test so that
// one test's changes cannot show up in the next. A renderer given a loaded material holds a live
// one shared with other renderers of the same file; asking for material() splits off a private
// copy, which lasts until a shared material is assigned to that slot again. No frames run, as the
// slots can be read and set directly.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        // A relative path, so the tests have to be started from the folder that contains tests/.
        Assets::SetRoot("tests/fixtures/render");
        Assets::ClearCache();
    }
    void TearDown() override { Assets::ClearCache(); }
    Scene scene{"materials", 0};
};

TEST_F(MaterialTest, LoadsEveryPropertyOfAMaterialFile) {
    AssetRef<Material> pearl = Assets::Load<Material>("materials/pearl.json");
    ASSERT_TRUE(pearl);
    EXPECT_EQ(pearl->name, "materials/pearl.json");
    // The channel is the file's byte divided by 255, 244 / 255 or about 0.957, with no
    // colour-space conversion.
    EXPECT_NEAR(pearl->color.r, 0xF4 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(pearl->rim, 0.8f);
    EXPECT_FLOAT_EQ(pearl->smoothness, 0.9f);
    EXPECT_EQ(pearl->blend, BlendMode::Opaque);
    ASSERT_EQ(pearl->textures.size(), 2u);
    EXPECT_EQ(pearl->GetTextureScale(Material::kMainTex), glm::vec2(4, 8));
    EXPECT_EQ(pearl->mainTextureOffset(), glm::vec2(0.25f, 0));
    EXPECT_EQ(pearl->FindTexture(Material::kMainTex)->source, "textures/stripes.json");
    ASSERT_NE(pearl->GetTexture(Material::kDetailTex), nullptr);  // generated inline
    EXPECT_EQ(pearl->GetTexture(Material::kDetailTex)->image().width, 16);

    AssetRef<Material> water = Assets::Load<Material>("materials/water.json");
    EXPECT_EQ(water->blend, BlendMode::Transparent);
    EXPECT_TRUE(water->doubleSided);
    EXPECT_FLOAT_EQ(water->color.a, 0.44f);
    // Both properties name the same file: one texture, loaded once.
    EXPECT_EQ(water->GetTexture(Material::kMainTex), water->GetTexture(Material::kDetailTex));
    // Scale belongs to the property and not to the texture, so it is asked for by property even
    // where two of them share one texture.
    EXPECT_EQ(water->GetTextureScale(Material::kDetailTex), glm::vec2(1, 1));
}

TEST_F(MaterialTest, BrokenFilesNameTheFileAndThePlace) {
    struct Case {
        const char* file;
        const char* jsonPath;
        const char* reasonPart;
    };
    // A missing texture is reported against the material that names it, at the place of the
    // reference, and the texture's own file appears only in the reason.
    const Case cases[] = {
        {"materials/bad-scale.json", "/textures/_MainTex/scale", "array of 2 numbers"},
        {"materials/bad-blend.json", "/blend", "\"transparent\""},
        {"materials/missing-texture.json", "/textures/_MainTex", "textures/none.json"},
        {"materials/unknown-key.json", "/colour", "unknown field"},
        {"materials/absent.json", "", "cannot open"},
    };
    for (const Case& c : cases) {
        try {
            Assets::Load<Material>(c.file);
            // Records the failure and carries on, so the remaining cases still run.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.jsonPath(), c.jsonPath) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reasonPart), std::string::npos) << e.what();
        }
    }
}

TEST_F(MaterialTest, TexturesComeFromPngOrPatternFiles) {
    AssetRef<Texture> png = Assets::Load<Texture>("textures/tiny.png");
    ASSERT_EQ(png->image().width, 2);
    const uint8_t* blue = png->image().At(0, 1);  // rows from the top
    EXPECT_EQ(blue[0], 0);
    EXPECT_EQ(blue[2], 255);
    AssetRef<Texture> stripes = Assets::Load<Texture>("textures/stripes.json");
    EXPECT_EQ(stripes->image().width, 32);
    EXPECT_TRUE(stripes->repeat);
    try {
        Assets::Load<Texture>("textures/bad-pattern.json");
        ADD_FAILURE() << "a pattern of an unknown kind loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.jsonPath(), "/pattern/kind");
    }
}

TEST_F(MaterialTest, RenderersNamingOneFileShareOneLiveMaterial) {
    AssetRef<Material> pearl = Assets::Load<Material>("materials/pearl.json");
    auto* a = scene.CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = scene.CreateObject("B")->AddComponent<MeshRenderer>();
    // The renderer does not hold pearl itself but a live material made from it, one for each file.
    // That is why the two slots hold the same object, while a change made through them leaves
    // pearl alone.
    a->SetSharedMaterial(0, pearl);
    b->SetSharedMaterial(0, pearl);
    ASSERT_EQ(a->sharedMaterial(0), b->sharedMaterial(0));
    a->sharedMaterial(0)->color = {1, 0, 0, 1};  // a change to the shared material shows on both
    EXPECT_EQ(b->sharedMaterial(0)->color, Color(1, 0, 0, 1));
    EXPECT_NE(pearl->color, Color(1, 0, 0, 1));  // the file's template stays as read
}

TEST_F(MaterialTest, OwnMaterialIsCopiedOnceOnFirstAccess) {
    AssetRef<Material> pearl = Assets::Load<Material>("materials/pearl.json");
    auto* a = scene.CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = scene.CreateObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(0, pearl);
    b->SetSharedMaterial(0, pearl);
    // The first call replaces what a's slot holds with a copy, and b keeps the shared one. Later
    // calls return that same copy.
    MaterialPtr own = a->material(0);
    EXPECT_NE(own, b->sharedMaterial(0));
    EXPECT_EQ(own, a->material(0));  // the same copy every time
    EXPECT_EQ(own->name, "materials/pearl.json (Instance)");
    own->SetMainTextureOffset({0.5f, 0.5f});
    // Still the offset read from pearl.json: the change went to the copy only.
    EXPECT_EQ(b->sharedMaterial(0)->mainTextureOffset(), glm::vec2(0.25f, 0));
    // Assigning a shared material again ends the private copy.
    a->SetSharedMaterial(0, pearl);
    EXPECT_EQ(a->sharedMaterial(0), b->sharedMaterial(0));
    EXPECT_NE(a->material(0), own);
}

TEST_F(MaterialTest, MaterialListSlotsGrowAndDefault) {
    auto* r = scene.CreateObject("Body")->AddComponent<MeshRenderer>();
    // Reading past the end gives null and does not grow the list. Setting slot 1 does grow it, to
    // exactly two, with slot 0 left empty.
    EXPECT_EQ(r->sharedMaterial(3), nullptr);
    r->SetSharedMaterial(1, Assets::Load<Material>("materials/water.json"));
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterial(0), nullptr);
    MaterialPtr fresh = r->material(0);  // an empty slot gets a default material of its own
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->color, Color(1, 1, 1, 1));
    // A list taken, changed and given back (the way a model is dressed).
    std::vector<MaterialPtr> list = r->sharedMaterials();
    // sharedMaterials() is taken into a copy, so the swap has no effect on the renderer until the
    // list is handed back. It moves the water from slot 1 to slot 0 and the white default the
    // other way.
    std::swap(list[0], list[1]);
    r->SetSharedMaterials(list);
    // The name has no "(Instance)" ending, so handing the list back did not make a private copy.
    EXPECT_EQ(r->sharedMaterial(0)->name, "materials/water.json");
}

TEST_F(MaterialTest, TexturePropertiesMissingFromAMaterialReadAsNeutral) {
    Material m;
    // A scale of one and an offset of zero leave texture coordinates as they are, so callers need
    // not ask first whether the property exists.
    EXPECT_EQ(m.GetTextureScale("_BumpMap"), glm::vec2(1, 1));
    EXPECT_EQ(m.GetTextureOffset("_BumpMap"), glm::vec2(0, 0));
    EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);
    m.SetTextureScale(Material::kDetailTex, {20, 50});  // a value set on a missing property keeps it
    EXPECT_EQ(m.GetTextureScale(Material::kDetailTex), glm::vec2(20, 50));
    // Only the property that was set is stored. The three reads of "_BumpMap" above added no
    // entry.
    EXPECT_EQ(m.textures.size(), 1u);
}

}  // namespace
}  // namespace tt
