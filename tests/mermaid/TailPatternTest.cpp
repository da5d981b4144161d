// The tail pickups' pattern: the selected one, or on every sixth running level one drawn from
// the owned patterns, and the mermaid dressing her model in a pickup's pattern when she takes it.
#include <fstream>
#include <set>

#include "platform/core/Random.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/SaveData.h"
#include "progress/SaveSystem.h"
#include "tests/mermaid/MermaidFixture.h"

namespace tt::test {
namespace {

// Checks which pattern a tail pickup ends up carrying, and how it shows on the pickup and then on
// the mermaid. A test stores the level and the owned patterns first and creates pickups
// afterwards, because a pickup has settled its pattern by the end of its first frame. Level and
// pattern file live outside the scene and outlast ReloadEmpty, whereas the catalogue belongs to
// the scene, so the pointer must be fetched again after each reload.
class TailPatternTest : public MermaidFixture {
protected:
    void SetUp() override {
        MermaidFixture::SetUp();
        // The fixed seed makes the draws the same on every run, which matters to the test that
        // expects 30 draws to hit all three owned rows.
        Random::Seed(7);
        catalogue = GameWorld(scene()).Catalogue().catalogue;
    }
    // A pickup with a renderer of its own look, standing `at`.
    TailPickup* PickupWithLook(const glm::vec3& at) {
        GameObject* o = Pickup(at);
        // The renderer sits on a child, where Look finds it. The name "own look" stays visible
        // only if no pattern replaces the material.
        auto* shell = scene().CreateObject("Shell", o)->AddComponent<MeshRenderer>();
        shell->SetSharedMaterial(0, Material::Shared(GameWorld::NamedMaterial("own look")));
        return o->GetComponent<TailPickup>();
    }
    // Pickups well away from the mermaid, after their first frame.
    std::vector<TailPickup*> Pickups(int n) {
        std::vector<TailPickup*> out;
        for (int i = 0; i < n; ++i) out.push_back(PickupWithLook({100.0f + 3 * i, 0, 0}));
        // Without this frame customPattern and the drawn material could not be read yet.
        Frames(1);
        return out;
    }
    static std::string Look(TailPickup* p) {
        return p->gameObject()->GetComponentInChildren<MeshRenderer>()->DrawnMaterial(0)->name;
    }

    CharacterManager* catalogue = nullptr;
};

TEST_F(TailPatternTest, OnASixthLevelEachPickupDrawsAnOwnedPattern) {
    PreferenceStore::SetInt(SaveSystem::PPK_TEMPLEVEL, 12);
    // Row 2 is selected but not owned, so a pickup that fell back to the selection would put a 2
    // into the drawn set.
    catalogue->SetCurrentTailPattern(2);
    for (int id : {0, 3, 40, 5}) SaveData::AddAvailablePattern(id, true);  // 40 is no row of the catalogue
    Log::Clear();
    std::set<int> drawn;
    for (TailPickup* p : Pickups(30)) {
        ASSERT_NE(p->customPattern, nullptr);
        drawn.insert(p->customPattern->ID);
        EXPECT_EQ(Look(p), "pickup " + std::to_string(p->customPattern->ID)) << "it wears its pattern's pickup look";
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 3, 5})) << "only owned rows, each of them";
    EXPECT_TRUE(Logged("skipping owned tail pattern 40: the catalogue has 11 rows"));
}

TEST_F(TailPatternTest, WithoutOwnedPatternsOrOnOtherLevelsPickupsCarryTheSelectedOne) {
    struct Case {
        const char* what;
        int level;
        std::function<void()> file;
    };
    // The first four cases are sixth levels that leave nothing to draw from; the last has
    // patterns, but 11 is no multiple of six. Id 11 is the nearest unknown one, as the catalogue's
    // 11 rows run from 0 to 10.
    const Case cases[] = {
        {"a sixth level without a pattern file", 18, [] {}},
        {"a sixth level with an empty list", 6, [] { SaveData::SaveUnlockedPatternsToJson({}); }},
        {"a sixth level listing only unknown rows", 12, [] { SaveData::AddAvailablePattern(11, true); }},
        {"a sixth level with a damaged file", 12, [this] {
             // The text breaks off inside a key, so it is not valid JSON. The temporary stream
             // closes at the end of the statement, before a pickup can read the file.
             std::ofstream(dataDir / "UnlockedPatterns.json") << "{\"tail_id\":0,\"patt";
         }},
        {"level 11 with owned patterns", 11, [] { for (int id : {0, 3, 5}) SaveData::AddAvailablePattern(id, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReloadEmpty();  // each case a level of its own
        catalogue = GameWorld(scene()).Catalogue().catalogue;
        // Removes what the previous case wrote, since a reload leaves the file in place. It must
        // run before c.file(), which writes this case's own.
        DataDirectory::Delete(SaveData::UnlockedPatternsFilePath);
        c.file();
        PreferenceStore::SetInt(SaveSystem::PPK_TEMPLEVEL, c.level);
        catalogue->SetCurrentTailPattern(4);
        for (TailPickup* p : Pickups(5)) {
            // Compares addresses: the pickup points at the catalogue's own row, not at a copy of
            // it.
            EXPECT_EQ(p->customPattern, &catalogue->tailPatterns[4]);
            EXPECT_EQ(Look(p), "pickup 4");
        }
    }
}

// The pattern file is read once per level: later pickups of the same level draw from that read,
// and the next level reads it again.
TEST_F(TailPatternTest, TheOwnedPatternsAreReadOncePerLevel) {
    PreferenceStore::SetInt(SaveSystem::PPK_TEMPLEVEL, 6);
    SaveData::AddAvailablePattern(3, true);
    for (TailPickup* p : Pickups(3)) EXPECT_EQ(p->customPattern->ID, 3);
    // Replaces the whole list, so 3 is no longer owned. With a single id in each file the draw has
    // one possible result, and a second read would show as 8.
    SaveData::SaveUnlockedPatternsToJson({0, {{8, true, false}}});
    for (TailPickup* p : Pickups(3)) EXPECT_EQ(p->customPattern->ID, 3) << "the same level: no new read";
    ReloadEmpty();
    catalogue = GameWorld(scene()).Catalogue().catalogue;
    for (TailPickup* p : Pickups(3)) EXPECT_EQ(p->customPattern->ID, 8) << "the next level reads the file again";
}

TEST_F(TailPatternTest, APatternWithoutAPickupLookLeavesThePickupsOwn) {
    // Cleared before the pickup exists, because the look is applied during its first frame.
    catalogue->tailPatterns[0].pickupMaterial = {};
    TailPickup* p = Pickups(1)[0];
    EXPECT_EQ(p->customPattern, &catalogue->tailPatterns[0]);
    EXPECT_EQ(Look(p), "own look");
}

// On level 11 all three pickups carry 7, so the first dresses her and the other two must leave the
// mark alone. On level 12 the draws may differ or repeat, so the expectation follows from
// comparing each pattern with the one before.
TEST_F(TailPatternTest, SheTakesOnEachPickupsPatternButReappliesNone) {
    for (int level : {11, 12}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ReloadEmpty();
        PreferenceStore::SetInt(SaveSystem::PPK_TEMPLEVEL, level);
        for (int id : {1, 6, 9}) SaveData::AddAvailablePattern(id, true);
        catalogue = GameWorld(scene()).Catalogue().catalogue;
        catalogue->SetCurrentTailPattern(7);
        Build();
        ModelParts look = GameWorld(scene()).Model(mermaid->mermaidModel.Get()).look;
        std::vector<TailPickup*> pickups;
        // Spaced 10, 20 and 30 units along her way, so she takes them in the order of the vector,
        // which the loop below relies on.
        for (int i = 1; i <= 3; ++i) pickups.push_back(PickupWithLook(kPathPlace + glm::vec3(0, 0, 10.0f * i)));
        Frames(1);
        mermaid->SetActive(true);
        const Pattern* previous = nullptr;
        for (TailPickup* p : pickups) {
            const Pattern* carried = p->customPattern;
            ASSERT_NE(carried, nullptr);
            // A mark on the tail shows whether taking this pickup dresses the model again.
            look.parts["Tail"]->SetSharedMaterial(0, Material::Shared(GameWorld::NamedMaterial("mark")));
            Handle<GameObject> taken = p->gameObject();
            // The handle turns false once the pickup is destroyed; the limit of 120 frames keeps a
            // missed pickup from looping forever.
            for (int f = 0; f < 120 && taken; ++f) Frames(1);
            ASSERT_FALSE(taken);
            const std::string expected = carried == previous ? "mark" : "tail " + std::to_string(carried->ID);
            EXPECT_EQ(look.Dress()[2], expected);
            if (carried != previous) {
                EXPECT_EQ(look.Dress()[4], "top " + std::to_string(carried->ID));
            }
            if (level == 11) {
                EXPECT_EQ(carried->ID, 7) << "off the sixth level every pickup carries the selection";
            }
            previous = carried;
        }
    }
}

}  // namespace
}  // namespace tt::test
