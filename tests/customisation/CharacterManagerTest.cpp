// The catalogue's selections: fresh-install defaults, the fallback to row 0 for every stored
// index outside its array, the pattern selection writing both keys, and IDs from the unlock
// files checked against the catalogue.
#include "tests/customisation/CatalogueFixture.h"

#include "platform/core/Log.h"
#include "platform/storage/PreferenceStore.h"

namespace tt::test {
namespace {

using CharacterManagerTest = CatalogueFixture;

// Exercises the catalogue's lookups and setters against PreferenceStore, where selections are kept
// as integer row indices under string keys. A lookup reads its key at the moment of the call, so
// these tests write a key, directly or through a setter, and then ask the manager for the row. The
// last test leaves the store aside and filters lists of unlock entries by whether their ID is a
// row of the catalogue. The expected pointers are addresses inside the manager's own arrays, so a
// lookup hands back the row itself and not a copy.
TEST_F(CharacterManagerTest, AFreshInstallSelectsRowZeroOfEveryCatalogue) {
    MakeCatalogue();
    EXPECT_EQ(CharacterManager::Instance.Get(), manager);
    EXPECT_EQ(manager->GetCurrentTailPattern(), &manager->tailPatterns[0]);
    EXPECT_EQ(manager->GetCurrentHairMaterial(), &manager->hairsMaterial[0]);
    EXPECT_EQ(manager->GetCurrentSkin().path, "skin 0");
}

TEST_F(CharacterManagerTest, StoredIndicesOutsideTheirArrayFallBackToRowZero) {
    MakeCatalogue(11, 6, 3);
    // Three rows per array match the row count of 3 given in the table below. The digit at the end
    // of each name equals the row's index, which lets the test recover the row from its path.
    for (const char* n : {"piece 0", "piece 1", "piece 2"}) {
        AssetRef<Template> piece{n, std::make_shared<Template>()};
        manager->hairs.push_back(piece);
        manager->bodies.push_back(piece);
        manager->tails.push_back(piece);
        manager->fins.push_back(piece);
        manager->bodiesMaterials.push_back(GameWorld::NamedMaterial(n));
        manager->finsMaterials.push_back(GameWorld::NamedMaterial(n));
    }
    // The row each lookup gives, as the number its path or ID ends in.
    struct Lookup {
        const char* key;
        // The size of the array behind the key, and so the first index that must fall back.
        int rows;
        // Runs the lookup when called, so it sees the index stored just before it.
        std::function<std::string()> row;
    };
    const std::vector<Lookup> lookups = {
        {"SKIN_ID", 3, [&] { return manager->GetCurrentSkin().path; }},
        {"CURRENT_HAIR", 3, [&] { return manager->GetCurrentHair().path; }},
        {"CURRENT_BODY", 3, [&] { return manager->GetCurrentBody().path; }},
        {"CURRENT_TAIL", 3, [&] { return manager->GetCurrentTail().path; }},
        {"CURRENT_FIN", 3, [&] { return manager->GetCurrentFin().path; }},
        {"CURRENT_BODY_MATERIAL", 3, [&] { return manager->GetCurrentBodyMaterial().path; }},
        {"CURRENT_FIN_MATERIAL", 3, [&] { return manager->GetCurrentFinMaterial().path; }},
        {"CURRENT_HAIR_MATERIAL", 6, [&] { return "hair " + std::to_string(manager->GetCurrentHairMaterial()->ID); }},
        {"CURRENT_TAIL_MATERIAL", 11, [&] { return "tail " + std::to_string(manager->GetCurrentTailPattern()->ID); }},
    };
    // Keeps what follows the last space, so "skin 2" and "piece 2" both become "2" and one
    // comparison serves paths and IDs alike.
    auto tail = [](const std::string& s) { return s.substr(s.rfind(' ') + 1); };
    for (const Lookup& l : lookups) {
        // With 3 rows the stored values are 0, 1, 2, 3, 8 and -1, and the rows expected are 0, 1,
        // 2, 0, 0 and 0. The pair rows - 1 and rows pins the upper bound, and -1 pins the lower
        // one.
        for (int stored : {0, 1, l.rows - 1, l.rows, l.rows + 5, -1}) {
            SCOPED_TRACE(std::string(l.key) + " = " + std::to_string(stored));
            PreferenceStore::SetInt(l.key, stored);
            const int expected = stored >= 0 && stored < l.rows ? stored : 0;
            EXPECT_EQ(tail(l.row()), std::to_string(expected));
        }
    }
    PreferenceStore::SetInt("CURRENT_TAIL_MATERIAL", 11);
    EXPECT_EQ(manager->GetCurrentTailPattern()->ID, 0) << "11 patterns: index 11 is past the end";
    EXPECT_EQ(manager->GetTailPattern(4)->ID, 4);
    // An index passed in directly gets the same fallback as a stored one.
    EXPECT_EQ(manager->GetTailPattern(40)->ID, 0);
}

// With two characters, index 1 is the last valid one and index 2 gives null instead of row 0, so
// callers of this lookup have to check the result.
TEST_F(CharacterManagerTest, TheCharacterListHasNoFallback) {
    MakeCatalogue();
    manager->characters.resize(2);
    manager->characters[1].name = "Second";
    PreferenceStore::SetInt("CHARACTER_ID", 1);
    ASSERT_NE(manager->GetCurrentCharacter(), nullptr);
    EXPECT_EQ(manager->GetCurrentCharacter()->name, "Second");
    PreferenceStore::SetInt("CHARACTER_ID", 2);
    EXPECT_EQ(manager->GetCurrentCharacter(), nullptr);
}

// Falling back to row 0 needs a row 0. With empty arrays the pattern and hair lookups return null
// and the skin comes back as an unset reference.
TEST_F(CharacterManagerTest, AnEmptyCatalogueGivesNothing) {
    MakeCatalogue(0, 0, 0);
    EXPECT_EQ(manager->GetCurrentTailPattern(), nullptr);
    EXPECT_EQ(manager->GetCurrentHairMaterial(), nullptr);
    EXPECT_FALSE(manager->GetCurrentSkin());
}

// Choosing pattern 4 writes 4 under the tail and the fin key. A later fin choice overwrites just
// the fin key, so the order of the two calls matters.
TEST_F(CharacterManagerTest, SettersStoreTheirKeysAndAPatternAlsoTheFin) {
    MakeCatalogue();
    manager->SetCurrentTailPattern(4);
    EXPECT_EQ(PreferenceStore::GetInt("CURRENT_TAIL_MATERIAL"), 4);
    EXPECT_EQ(PreferenceStore::GetInt("CURRENT_FIN_MATERIAL"), 4);
    manager->SetCurrentFinMaterial(2);
    EXPECT_EQ(PreferenceStore::GetInt("CURRENT_TAIL_MATERIAL"), 4) << "a fin alone leaves the pattern";
    EXPECT_EQ(PreferenceStore::GetInt("CURRENT_FIN_MATERIAL"), 2);
    manager->SetCurrentHairMaterial(3);
    manager->SetCurrentSkin(1);
    EXPECT_EQ(PreferenceStore::GetInt("CURRENT_HAIR_MATERIAL"), 3);
    EXPECT_EQ(PreferenceStore::GetInt("SKIN_ID"), 1);
}

TEST_F(CharacterManagerTest, UnlockEntriesOutsideTheCatalogueAreSkippedWithALogLine) {
    MakeCatalogue(11, 6);
    UnlockedHairMaterials hairs;
    // With 6 hair colours the valid IDs are 0 to 5, so 6 and -1 drop out while 0, 5 and 2 stay in
    // the order given.
    hairs.patterns = {{0, true, false}, {6, true, false}, {5, false, false}, {-1, true, false}, {2, true, false}};
    // Emptied first so that the count below covers this call's lines alone.
    Log::Clear();
    auto kept = manager->CatalogueEntries(hairs);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].ID, 0);
    EXPECT_EQ(kept[1].ID, 5);
    EXPECT_FALSE(kept[1].paid) << "entries keep their flags";
    EXPECT_EQ(kept[2].ID, 2);
    int skipped = 0;
    // The comparison adds 1 for a line holding the text and 0 otherwise.
    for (auto& line : Log::Lines()) skipped += line.text.find("skipping owned hair colour") != std::string::npos;
    EXPECT_EQ(skipped, 2);

    UnlockedPatterns patterns;
    // With 11 patterns, 10 is the last valid ID and 11 the first one outside.
    patterns.patterns = {{10, true, false}, {11, true, false}};
    auto keptPatterns = manager->CatalogueEntries(patterns);
    ASSERT_EQ(keptPatterns.size(), 1u);
    EXPECT_EQ(keptPatterns[0].ID, 10);
}

}  // namespace
}  // namespace tt::test
