// The authored catalogue (assets/catalogues/CharacterManager.json) loads as content and holds
// what the game relies on: 11 tail patterns with every material and a thumbnail, hair colours
// with prices, skins, and row k carrying ID k. A model template can name its five parts.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "customisation/CharacterManager.h"
#include "customisation/CharacterModel.h"
#include "customisation/RegisterCustomisation.h"
#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "platform/render/RegisterRender.h"
#include "platform/ui/RegisterUi.h"

namespace tt::test {
namespace {

// Checks the shipped catalogue file as data, then checks how a template written in code wires up
// its references. Both tests build objects with InstantiateIn in the fixture's own scene and read
// the resulting components back. SetUp sets the asset root and registers the template loader and
// the component types first, because loading and instantiating by type name depend on them. The
// catalogue test reads its rows as arrays where position and ID must agree, since the selection
// code looks rows up by index.
class CatalogueContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::SetRoot(std::filesystem::path(TT_SOURCE_DIR) / "assets");
        RegisterTemplateLoader();
        RegisterRenderTypes();
        RegisterUiTypes();
        RegisterCustomisationTypes();
    }
    Scene scene{"content", 0};
};

TEST_F(CatalogueContentTest, TheAuthoredCatalogueHoldsEveryRowTheGameNeeds) {
    AssetRef<Template> file = Assets::Load<Template>("catalogues/CharacterManager.json");
    GameObject* o = InstantiateIn(scene, *file, nullptr);
    auto* m = o->GetComponent<CharacterManager>();
    // The checks below dereference the component, so a missing one has to stop the test here.
    ASSERT_NE(m, nullptr);

    ASSERT_GE(m->tailPatterns.size(), 11u) << "row 0 and the ten prizes";
    // Paths go into a set, so two patterns sharing a tail material collapse into one entry and the
    // count falls below the number of rows.
    std::set<std::string> looks;
    for (size_t i = 0; i < m->tailPatterns.size(); ++i) {
        const Pattern& p = m->tailPatterns[i];
        SCOPED_TRACE("pattern " + std::to_string(i));
        EXPECT_EQ(p.ID, static_cast<int>(i));
        EXPECT_TRUE(p.topMaterial && p.bottomMaterial && p.finMaterial && p.pickupMaterial);
        EXPECT_TRUE(p.thumb);
        looks.insert(p.bottomMaterial.path);
    }
    EXPECT_EQ(looks.size(), m->tailPatterns.size()) << "every pattern its own tail";

    ASSERT_GE(m->hairsMaterial.size(), 6u);
    for (size_t i = 0; i < m->hairsMaterial.size(); ++i) {
        const HairMaterial& h = m->hairsMaterial[i];
        SCOPED_TRACE("hair colour " + std::to_string(i));
        EXPECT_EQ(h.ID, static_cast<int>(i));
        EXPECT_TRUE(h.material && h.thumb);
        // Row 0 is what a fresh install selects, so it is exempt from needing a price.
        if (i > 0) {
            EXPECT_GT(h.price, 0) << "every colour but the default is for sale";
        }
    }
    EXPECT_GE(m->skinsMaterials.size(), 1u);
    for (auto& skin : m->skinsMaterials) EXPECT_TRUE(skin);
}

TEST_F(CatalogueContentTest, AModelTemplateNamesItsPartsByPath) {
    // The part paths start at the root object's own name, so "Mermaid/Tail/Fin" is the Fin child
    // of Tail. The object behind Bra is named Top, which shows that the path decides the reference
    // and not the field's name.
    Template model{"model.json", Json::parse(R"({
        "name": "Mermaid",
        "components": [{"type": "CharacterModel", "Hair": "Mermaid/Hair", "Body": "Mermaid/Body", "Tail": "Mermaid/Tail",
                        "Fin": "Mermaid/Tail/Fin", "Bra": "Mermaid/Body/Top", "loadSkin": false}],
        "children": [
          {"name": "Hair", "components": [{"type": "MeshRenderer", "primitive": "Sphere"}]},
          {"name": "Body", "components": [{"type": "MeshRenderer", "primitive": "Capsule"}],
           "children": [{"name": "Top", "components": [{"type": "MeshRenderer", "primitive": "Sphere"}]}]},
          {"name": "Tail", "components": [{"type": "MeshRenderer", "primitive": "Capsule"}],
           "children": [{"name": "Fin", "components": [{"type": "MeshRenderer", "primitive": "Sphere"}]}]}]
    })")};
    GameObject* o = InstantiateIn(scene, model, nullptr);
    auto* m = o->GetComponent<CharacterModel>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Hair->gameObject()->name, "Hair");
    EXPECT_EQ(m->Body->gameObject()->name, "Body");
    EXPECT_EQ(m->Tail->gameObject()->name, "Tail");
    EXPECT_EQ(m->Fin->gameObject()->name, "Fin");
    EXPECT_EQ(m->Bra->gameObject()->name, "Top");
    EXPECT_FALSE(m->loadSkin);
}

}  // namespace
}  // namespace tt::test
