// Dressing the model: each look goes to its own parts only, operations check the parts they
// write, the first frame loads the selected pattern, and parts drawn through another part's
// slot follow it.
#include "tests/customisation/CatalogueFixture.h"

#include "platform/storage/PreferenceStore.h"

namespace tt::test {
namespace {

using CharacterModelTest = CatalogueFixture;

// Follows materials from catalogue rows onto the model's renderers. A load takes a row by pointer
// or, given none, asks the catalogue for the stored selection, and the tests compare the material
// names on the five parts in the order Hair, Body, Tail, Fin, Bra. The catalogue has to exist
// before a load that relies on the selection, and the automatic load happens on the model's first
// frame, not when it is created.
TEST_F(CharacterModelTest, EachLookWritesOnlyItsOwnParts) {
    MakeCatalogue();
    MakeModel();
    const std::vector<std::string> start = {"start Hair", "start Body", "start Tail", "start Fin", "start Bra"};
    EXPECT_EQ(Dress(), start);

    model->LoadTailPattern(&manager->tailPatterns[3]);
    EXPECT_EQ(Dress(), (std::vector<std::string>{"start Hair", "start Body", "tail 3", "fin 3", "top 3"}));
    model->LoadHairMaterial(&manager->hairsMaterial[2]);
    EXPECT_EQ(Dress(), (std::vector<std::string>{"hair 2", "start Body", "tail 3", "fin 3", "top 3"}));
    // LoadSkinMaterial takes no row, so the skin has to be selected before the call.
    manager->SetCurrentSkin(1);
    model->LoadSkinMaterial();
    EXPECT_EQ(Dress(), (std::vector<std::string>{"hair 2", "skin 1", "tail 3", "fin 3", "top 3"}));
    model->LoadTailPattern(&manager->tailPatterns[5]);
    EXPECT_EQ(Dress(), (std::vector<std::string>{"hair 2", "skin 1", "tail 5", "fin 5", "top 5"}))
        << "a new pattern leaves the hair and the skin";
}

TEST_F(CharacterModelTest, NothingMeansTheSelection) {
    MakeCatalogue();
    MakeModel();
    manager->SetCurrentTailPattern(7);
    manager->SetCurrentHairMaterial(4);
    model->LoadTailPattern();
    model->LoadHairMaterial();
    EXPECT_EQ(Dress(), (std::vector<std::string>{"hair 4", "start Body", "tail 7", "fin 7", "top 7"}));
    manager->LoadCharacter();  // the same through the catalogue
    EXPECT_EQ(Dress()[2], "tail 7");
}

// A pattern goes on whole or not at all: with just the Fin unset, the Tail and Bra keep their
// starting materials too. Hair and skin loads check just the part they write.
TEST_F(CharacterModelTest, AMissingPartLeavesTheModelAsItIs) {
    MakeCatalogue();
    auto pattern = [&](CharacterModel& m) { m.LoadTailPattern(&manager->tailPatterns[2]); };
    struct Case {
        const char* unset;                          // the part the model lacks
        Handle<MeshRenderer> CharacterModel::*part;  // its field
        std::function<void(CharacterModel&)> load;  // the operation tried
    };
    const Case cases[] = {
        {"Tail", &CharacterModel::Tail, pattern},
        {"Fin", &CharacterModel::Fin, pattern},
        {"Bra", &CharacterModel::Bra, pattern},
        {"Hair", &CharacterModel::Hair, [&](CharacterModel& m) { m.LoadHairMaterial(&manager->hairsMaterial[2]); }},
        {"Body", &CharacterModel::Body, [&](CharacterModel& m) { m.LoadSkinMaterial(); }},
    };
    // Selecting skin 2 gives the Body case a real skin to load, so an unchanged body comes from
    // the unset part.
    manager->SetCurrentSkin(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unset);
        // A new model per case puts back the field the previous case cleared.
        MakeModel();
        (model->*c.part) = nullptr;
        c.load(*model);
        // Names for all five parts are still expected, because Dress reads the renderers kept by
        // the fixture and not the field just set to null.
        EXPECT_EQ(Dress(), (std::vector<std::string>{"start Hair", "start Body", "start Tail", "start Fin", "start Bra"}));
    }
    // Hair colours and skins need only their own part.
    MakeModel();
    model->Body = nullptr;
    model->Tail = nullptr;
    model->LoadHairMaterial(&manager->hairsMaterial[1]);
    EXPECT_EQ(Dress()[0], "hair 1");
}

TEST_F(CharacterModelTest, APatternWithoutAMaterialForAPartLeavesThatPart) {
    MakeCatalogue();
    MakeModel();
    // Works on a copy, so clearing the top's material leaves the catalogue row intact.
    Pattern bare = manager->tailPatterns[6];
    bare.topMaterial = {};
    // An empty material skips its own part and the rest of the pattern still goes on, unlike an
    // unset part, which stops the whole load.
    model->LoadTailPattern(&bare);
    EXPECT_EQ(Dress(), (std::vector<std::string>{"start Hair", "start Body", "tail 6", "fin 6", "start Bra"}));
}

TEST_F(CharacterModelTest, TheFirstFrameLoadsTheSelectedPatternUnlessToldNot) {
    MakeCatalogue();
    manager->SetCurrentTailPattern(9);
    // The selection is stored before the model is made, since the first frame reads it.
    MakeModel(nullptr, /*loadSkin=*/true);
    EXPECT_EQ(CharacterModel::Instance.Get(), model);
    EXPECT_EQ(Dress()[2], "start Tail") << "not before its first frame";
    Frames(1);
    EXPECT_EQ(Dress(), (std::vector<std::string>{"start Hair", "start Body", "tail 9", "fin 9", "top 9"}));

    MakeModel(nullptr, /*loadSkin=*/false);
    Frames(1);
    EXPECT_EQ(Dress()[2], "start Tail");
}

TEST_F(CharacterModelTest, SegmentsDrawnThroughAPartFollowIt) {
    MakeCatalogue();
    MakeModel();
    // The segment and the strand get no material of their own here. They name another renderer as
    // their source, and the checks come after the loads, so the link must give the part's current
    // material and not the one it had when linked.
    auto* segment = scene().CreateObject("Segment", parts["Tail"]->gameObject())->AddComponent<MeshRenderer>();
    segment->useMaterialOf = parts["Tail"];
    auto* strand = scene().CreateObject("Strand", parts["Hair"]->gameObject())->AddComponent<MeshRenderer>();
    strand->useMaterialOf = parts["Hair"];
    model->LoadTailPattern(&manager->tailPatterns[8]);
    model->LoadHairMaterial(&manager->hairsMaterial[3]);
    EXPECT_EQ(segment->DrawnMaterial(0)->name, "tail 8");
    EXPECT_EQ(strand->DrawnMaterial(0)->name, "hair 3");
}

}  // namespace
}  // namespace tt::test
