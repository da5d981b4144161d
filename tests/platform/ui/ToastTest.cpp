// The toast overlay: cutting, fading on unscaled time, replacement, the journal, drawing on top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"

namespace tt::test {
namespace {

TEST(Toast, CutsTextsLongerThan55Characters) {
    struct Case {
        std::string text, shown;
    };
    std::string e = "\xC3\xA9";  // one character, two bytes
    std::string fiftyFiveE;
    for (int i = 0; i < 55; ++i) fiftyFiveE += e;
    const std::vector<Case> cases = {
        {"", ""},
        {std::string(55, 'x'), std::string(55, 'x')},
        {std::string(56, 'x'), std::string(55, 'x') + "..."},
        {fiftyFiveE, fiftyFiveE},
        {fiftyFiveE + "z", fiftyFiveE + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(Toast::Cut(c.text), c.shown) << c.text.size();
}

TEST(Toast, FadesInStaysAndFadesOutOnUnscaledTime) {
    UiTestScene ui;
    Time::timeScale = 0;  // a paused game still shows its toasts
    Toast::Show("Not Enough Pearls!", 3, ToastColor::Red);
    struct Step {
        float advance, alpha;
    };
    // Times since the request: 0.15, 0.3, 3.3, 3.45, 3.65.
    for (Step s : {Step{0.15f, 0.5f}, Step{0.15f, 1.0f}, Step{3.0f, 1.0f}, Step{0.15f, 0.5f}, Step{0.2f, 0.0f}}) {
        ui.Frame(s.advance);
        EXPECT_NEAR(Toast::alpha(), s.alpha, 1e-3f) << Time::unscaledTime;
    }
    EXPECT_FALSE(Toast::visible());
    EXPECT_TRUE(ui.Draw().quads.empty());
}

TEST(Toast, ANewToastReplacesTheOneOnShow) {
    UiTestScene ui;
    Toast::Show("first", 3, ToastColor::Red);
    ui.Frame(1.0f);
    Toast::Show("New Hair Unlocked!", 3, ToastColor::Green);
    EXPECT_EQ(Toast::text(), "New Hair Unlocked!");
    EXPECT_EQ(Toast::color(), ToastColor::Green);
    EXPECT_FLOAT_EQ(Toast::alpha(), 1.0f);  // no flicker: it continues from full alpha
    ui.Frame(2.99f);
    EXPECT_FLOAT_EQ(Toast::alpha(), 1.0f);  // and stays its own full duration
    ui.Frame(0.32f);
    EXPECT_FALSE(Toast::visible());

    // Replaced half-way through its fade-in, the new one goes on from half.
    Toast::Show("a", 1);
    ui.Frame(0.15f);
    Toast::Show("b", 1);
    EXPECT_NEAR(Toast::alpha(), 0.5f, 1e-3f);
    ui.Frame(0.15f);
    EXPECT_NEAR(Toast::alpha(), 1.0f, 1e-3f);

    const auto& records = Journal::Channel("toasts");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["text"], "first");
    EXPECT_EQ(records[1]["color"], "Green");
    EXPECT_EQ(records[1]["seconds"], 3.0);
    EXPECT_EQ(records[2]["color"], "Black");
}

TEST(Toast, DrawsAbovePlatesOfEveryCanvas) {
    UiTestScene ui(540, 960);
    GameObject* top = ui.scene().CreateObject("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 100;
    ui.Element("Panel", top, {540, 960}, {1080, 1920})->AddComponent<UIImage>();
    Toast::Show("Saved", 2, ToastColor::Blue);
    ui.Frame(0.5f);
    DrawList2D list = ui.Draw();
    ASSERT_GT(list.quads.size(), 10u);
    EXPECT_EQ(list.quads[0].color, Color::White());  // the panel first
    // Then the plate's shadow and the plate (nine pieces each), then the text.
    Color plate = Toast::PlateColor(ToastColor::Blue);
    EXPECT_EQ(list.quads[10].color, (Color{plate.r, plate.g, plate.b, 0.95f}));
    const Quad2D& lastGlyph = list.quads.back();
    EXPECT_EQ(lastGlyph.color, Color::White());
    // Centred across the window, low on the screen.
    EXPECT_NEAR((list.quads[10].corners[0].x + list.quads[18].corners[2].x) * 0.5f, 270, 0.5f);
    EXPECT_GT(lastGlyph.corners[0].y, 960 * 0.7f);
}

}  // namespace
}  // namespace tt::test
