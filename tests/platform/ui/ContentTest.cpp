// UI components and assets as content files name them: fields, references, operations bound
// to buttons, sprite and shape loading, and the errors broken files get.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "platform/content/Assets.h"
#include "platform/content/Template.h"
#include "platform/input/RegisterInput.h"
#include "platform/input/TouchInputRig.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/RegisterUi.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Shapes.h"
#include "platform/ui/Ui.h"
#include "platform/ui/WorldLabel.h"

namespace tt::test {
namespace {

// Points the assets at the UI fixtures and records in `calls` each run of the operation that the
// fixture buttons are bound to.
class UiContent : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::SetRoot(TT_SOURCE_DIR "/tests/fixtures/ui");
        // Cleared after the root changes, so that nothing loaded earlier under the same relative
        // path is taken for a fixture.
        Assets::ClearCache();
        RegisterUiTypes();
        RegisterInputTypes();
        // The lambda holds `this`, and googletest makes a new fixture object for every test, so
        // the operation has to be registered again each time.
        Operations::Register("UiFixture.Tab", [this](GameObject* origin, const OperationArgs& args) {
            calls.push_back((origin ? origin->name : "?") + ":" + (args.empty() ? "" : args[0]));
        });
    }
    // Keeps fixture assets from reaching later tests that use another root.
    void TearDown() override { Assets::ClearCache(); }
    std::vector<std::string> calls;
};

// Loads one scene and checks a sample of each kind of value a file can hold: enums, numbers, text,
// sprites and references to other objects. It then uses the result as a player would.
TEST_F(UiContent, ASceneFileBuildsAWorkingScreen) {
    UiTestScene ui(540, 960);
    PopulateScene(ui.scene(), "scenes/shop.json");
    Scene& s = ui.scene();

    auto* canvas = s.Find("ShopCanvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->scaleMode, CanvasScaleMode::MatchWidthOrHeight);
    EXPECT_EQ(canvas->sortingOrder, 2);
    auto* caption = s.Find("ShopCanvas/HairTab/Caption")->GetComponent<Label>();
    EXPECT_EQ(caption->text, "HAIR");
    EXPECT_FLOAT_EQ(caption->outlineWidth, 3);
    auto* tabImage = s.Find("ShopCanvas/HairTab")->GetComponent<UIImage>();
    EXPECT_EQ(tabImage->imageType, ImageType::Sliced);
    ASSERT_TRUE(tabImage->sprite);
    // A sliced image needs a border to keep its corners unstretched, so the border has to arrive
    // together with the sprite.
    EXPECT_GT(tabImage->sprite->border.x, 0);
    auto* scroll = s.Find("ShopCanvas/HairPanel")->GetComponent<ScrollView>();
    // The file's reference must end up as the very object in this scene, so pointers are compared.
    EXPECT_EQ(scroll->contentObject(), s.Find("ShopCanvas/HairPanel/Grid"));
    EXPECT_EQ(s.Find("ShopCanvas/HairPanel/Grid")->GetComponent<GridLayout>()->rows, 2);
    auto* meter = s.Find("ShopCanvas/Meter")->GetComponent<UIImage>();
    EXPECT_EQ(meter->fillMethod, FillMethod::Radial360);
    EXPECT_FALSE(meter->fillClockwise);
    EXPECT_EQ(meter->sprite->image.width, 2);
    EXPECT_EQ(s.Find("Net")->GetComponent<WorldLabel>()->text, "100");
    ASSERT_NE(s.Find("Rig")->GetComponent<TouchInputRig>(), nullptr);

    // The tab is pressed by a tap on it and by name, running its bound operation both times.
    ui.Frame();
    // Corner takes a fraction of the frame, so (0.5, 0.5) is its centre. The frame run just before
    // lets the layout settle before the position is read.
    ui.Tap(RectTransform::Of(*s.Find("ShopCanvas/HairTab")).frame().Corner({0.5f, 0.5f}));
    EXPECT_TRUE(Ui::ClickButton("HairTab"));
    EXPECT_EQ(calls, (std::vector<std::string>{"HairTab:hair", "HairTab:hair"}));
    // The whole screen draws.
    EXPECT_GT(ui.Draw().quads.size(), 20u);
}

TEST_F(UiContent, BrokenFilesNameTheFileThePathAndWhatWasExpected) {
    struct Case {
        const char* file;
        const char* path;    // JSON path of the offending value
        const char* reason;  // part of the message
    };
    const std::vector<Case> cases = {
        {"scenes/unknown-shape.json", "/objects/0/children/0/components/0/sprite", "unknown shape"},
        {"scenes/bad-alignment.json", "/objects/0/children/0/components/0/horizontalAlign", "\"Center\""},
        {"scenes/bad-sprite.json", "/objects/0/children/0/components/0/sprite", "not a readable PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        UiTestScene ui;
        // Caught by hand because the error's own fields are checked, not just its type.
        // ADD_FAILURE does not stop the test, so the remaining files are still tried.
        try {
            PopulateScene(ui.scene(), c.file);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.jsonPath(), c.path);
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

// The names come from ShapeNames itself, so a shape added to that list is tested without a change
// to the loop.
TEST(Shapes, EveryNamedShapeIsGeneratedWithSoftEdges) {
    std::string names = ShapeNames();
    size_t start = 0;
    int count = 0;
    while (start < names.size()) {
        // The last name has no separator after it: find gives npos, the rest of the string is
        // taken, and start moves to the end to stop the loop. For "a, b" start goes 0, 3, 4.
        size_t end = names.find(", ", start);
        std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? names.size() : end + 2;
        auto sprite = GenerateShape(name);
        ASSERT_TRUE(sprite) << name;
        ++count;
        // Something is drawn, and shapes with a silhouette fade out at their edge.
        int opaque = 0, partial = 0;
        const std::vector<uint8_t>& pixels = sprite->image.Pixels();
        // Pixels are four bytes each with alpha last, so starting at 3 and stepping by 4 reads
        // alpha alone.
        for (size_t i = 3; i < pixels.size(); i += 4) {
            uint8_t a = pixels[i];
            opaque += a == 255;
            partial += a > 0 && a < 255;
        }
        EXPECT_GT(opaque + partial, 0) << name;
        // The square fills its image to the edges and so has no outline to soften.
        if (name != "square") {
            EXPECT_GT(partial, 0) << name;
        }
    }
    // Guards the parsing above and the list itself: a name lost from either would otherwise go
    // unnoticed. Adding a shape means raising this number.
    EXPECT_EQ(count, 12);
    // An unknown name gives an empty result, not an exception.
    EXPECT_FALSE(GenerateShape("hexagon"));
}

}  // namespace
}  // namespace tt::test
