// Text: layout in a box (alignment, lines, wrap, shrinking, missing glyphs), labels on screen
// and labels in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/WorldLabel.h"

namespace tt::test {
namespace {

struct Bounds {
    glm::vec2 lo{1e9f}, hi{-1e9f};
};
Bounds BoundsOf(const TextLayout& t) {
    Bounds b;
    for (const PlacedGlyph& g : t.glyphs) {
        b.lo = glm::min(b.lo, g.min);
        b.hi = glm::max(b.hi, g.max);
    }
    return b;
}

const Font& DefaultFont() {
    static auto font = Font::Default();
    return *font;
}

TextLayout Lay(std::string_view text, TextStyle style, glm::vec2 box = {600, 200}) {
    TextLayout t;
    LayoutText(DefaultFont(), text, style, {0, 0}, box, 1.0f, t);
    return t;
}

TEST(TextLayout, AlignsInsideTheBox) {
    ASSERT_NE(Font::Default(), nullptr) << "fonts-comfortaa or fonts-dejavu-core must be installed";
    TextStyle style;
    style.size = 60;
    const float slack = 0.12f * style.size;  // side bearings
    style.horizontal = HAlign::Left;
    EXPECT_NEAR(BoundsOf(Lay("HELLO", style)).lo.x, 0, slack);
    style.horizontal = HAlign::Right;
    EXPECT_NEAR(BoundsOf(Lay("HELLO", style)).hi.x, 600, slack);
    style.horizontal = HAlign::Center;
    Bounds c = BoundsOf(Lay("HELLO", style));
    EXPECT_NEAR(c.lo.x, 600 - c.hi.x, slack);

    style.vertical = VAlign::Top;
    EXPECT_NEAR(BoundsOf(Lay("HELLO", style)).lo.y, (DefaultFont().ascent() - DefaultFont().capHeight()) * 60, 2.0f);
    style.vertical = VAlign::Bottom;
    EXPECT_NEAR(BoundsOf(Lay("gy", style)).hi.y, 200, 0.05f * style.size);  // descenders at the bottom
    style.vertical = VAlign::Middle;  // capitals centred
    Bounds m = BoundsOf(Lay("HH", style));
    EXPECT_NEAR((m.lo.y + m.hi.y) * 0.5f, 100, 1.5f);
}

TEST(TextLayout, BreaksLines) {
    TextStyle style;
    style.size = 50;
    EXPECT_EQ(Lay("ONE\nTWO\n\nFOUR", style).lineCount, 4);
    EXPECT_EQ(Lay("PERFECT AWESOME WELL DONE!", style, {400, 400}).lineCount, 1);  // no wrap: one long line

    style.wrap = true;
    TextLayout wrapped = Lay("PERFECT AWESOME WELL DONE!", style, {400, 400});
    EXPECT_GE(wrapped.lineCount, 2);
    EXPECT_LE(BoundsOf(wrapped).hi.x, 400.5f);
    // A word wider than the line breaks inside it rather than overflowing.
    TextLayout longWord = Lay("ABCDEFGHIJKLMNOPQRSTUVWXYZ", style, {300, 400});
    EXPECT_GE(longWord.lineCount, 2);
    EXPECT_LE(BoundsOf(longWord).hi.x, 300.5f);
    EXPECT_EQ(longWord.glyphs.size(), 26u);
}

TEST(TextLayout, ShrinksToFitWhenAsked) {
    TextStyle style;
    style.size = 80;
    style.shrinkToFit = true;
    TextLayout t = Lay("NOT ENOUGH PEARLS", style, {300, 100});
    EXPECT_LT(t.size, 80.0f);
    EXPECT_LE(t.extent.x, 300.01f);
    EXPECT_LE(t.extent.y, 100.01f);
    EXPECT_FLOAT_EQ(Lay("OK", style, {300, 100}).size, 80.0f);  // already fits
}

TEST(TextLayout, ShowsAQuestionMarkForWhatTheFontLacksAndSurvivesBrokenUtf8) {
    TextStyle style;
    TextLayout accents = Lay("Café", style);
    EXPECT_EQ(accents.glyphs.size(), 4u);
    EXPECT_EQ(DecodeUtf8("Caf\xC3\xA9").back(), 0xE9u);
    TextLayout missing = Lay("a\xE4\xB8\xAD" "b", style);  // a CJK character between two letters
    TextLayout question = Lay("a?b", style);
    ASSERT_EQ(missing.glyphs.size(), 3u);
    EXPECT_EQ(missing.glyphs[1].uvMin, question.glyphs[1].uvMin);
    EXPECT_EQ(Lay("\xFF\xC3", style).glyphs.size(), 2u);  // two broken bytes, two marks
    EXPECT_EQ(Utf8Length("\xC3\xA9t\xC3\xA9"), 3u);
}

TEST(LabelDrawing, FollowsTextStyleAndScreenSize) {
    UiTestScene ui(540, 960);
    auto* label = ui.Element("Score", nullptr, {540, 960}, {600, 200})->AddComponent<Label>();
    label->text = "123";
    label->fontSize = 48;
    DrawList2D plain = ui.Draw();
    ASSERT_EQ(plain.quads.size(), 3u);
    // 48 units at half scale is 24 pixels per em: the 24-pixel atlas, sampled 1:1.
    EXPECT_EQ(plain.quads[0].image, &DefaultFont().AtlasFor(24).image);

    label->outlineWidth = 4;
    label->shadowOffset = {0, 6};
    EXPECT_EQ(ui.Draw().quads.size(), 3u * (1 + 12 + 1));
    label->text = "12";  // the cached layout follows the text
    EXPECT_EQ(ui.Draw().quads.size(), 2u * (1 + 12 + 1));
    label->color.a = 0;
    EXPECT_TRUE(ui.Draw().quads.empty());
}

TEST(WorldLabel, SitsAtTheProjectedPointScaledByDistance) {
    UiTestScene ui(1080, 1920);
    // A camera at z = 10 looking down -z with 500 pixels of focal length.
    Ui::SetWorldToScreen([](glm::vec3 p) {
        float depth = 10.0f - p.z;
        return glm::vec3(540 + 500 * p.x / depth, 960 - 500 * p.y / depth, depth);
    });
    GameObject* net = ui.scene().CreateObject("Net");
    auto* near = net->AddComponent<WorldLabel>();
    near->text = "100";
    near->outlineWidth = 0;
    GameObject* far = ui.scene().CreateObject("Step");
    far->SetPosition({0, 0, -10});
    auto* farLabel = far->AddComponent<WorldLabel>();
    farLabel->text = "100";
    farLabel->outlineWidth = 0;

    DrawList2D list = ui.Draw();
    ASSERT_EQ(list.quads.size(), 6u);
    auto height = [](const Quad2D& q) { return q.corners[2].y - q.corners[0].y; };
    auto centreX = [](const std::vector<Quad2D>& qs) {
        float lo = 1e9f, hi = -1e9f;
        for (const Quad2D& q : qs) {
            lo = std::min(lo, q.corners[0].x);
            hi = std::max(hi, q.corners[2].x);
        }
        return (lo + hi) * 0.5f;
    };
    // Far first; twice the distance, half the size; both centred on the projected point.
    std::vector<Quad2D> farQuads(list.quads.begin(), list.quads.begin() + 3), nearQuads(list.quads.begin() + 3, list.quads.end());
    EXPECT_NEAR(height(farQuads[0]) * 2, height(nearQuads[0]), 1.0f);
    EXPECT_NEAR(height(nearQuads[0]), DefaultFont().capHeight() * 50, 3.0f);  // a 1-unit em is 50 pixels at 10
    EXPECT_NEAR(centreX(nearQuads), 540, 4.0f);
    EXPECT_NEAR(centreX(farQuads), 540, 4.0f);

    net->SetPosition({0, 0, 11});  // behind the camera
    EXPECT_EQ(ui.Draw().quads.size(), 3u);
    // Beside the camera, almost in its plane: projected far off the screen, where a unit of the world
    // would measure thousands of pixels and the text would cover the view; not shown.
    net->SetPosition({0, -9.6f, 9.2f});
    EXPECT_EQ(ui.Draw().quads.size(), 3u);
    Ui::SetWorldToScreen({});
    EXPECT_TRUE(ui.Draw().quads.empty());
    EXPECT_EQ(Ui::WorldToScreen({1, 2, 3}).z, -1.0f);
}

// A width limit shrinks only a text that is wider than it, and keeps it centred on its point.
TEST(WorldLabel, ATextWiderThanItsLimitIsDrawnSmallerToFit) {
    UiTestScene ui(1080, 1920);
    // 50 pixels per world unit at the label's distance.
    Ui::SetWorldToScreen([](glm::vec3 p) { return glm::vec3(540 + 50 * p.x, 960 - 50 * p.y, 10.0f); });
    struct Case {
        const char* text;
        float maxWidth;
        bool shrinks;
    };
    auto* label = ui.scene().CreateObject("Step")->AddComponent<WorldLabel>();
    label->outlineWidth = 0;
    for (const Case& c : {Case{"1234", 1.5f, true}, Case{"12", 3.0f, false}, Case{"1234", 0.0f, false}}) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.maxWidth));
        label->text = c.text;
        label->maxWidth = c.maxWidth;
        DrawList2D list = ui.Draw();
        ASSERT_FALSE(list.quads.empty());
        float lo = 1e9f, hi = -1e9f, tallest = 0.0f;
        for (const Quad2D& q : list.quads) {
            lo = std::min(lo, q.corners[0].x);
            hi = std::max(hi, q.corners[2].x);
            tallest = std::max(tallest, q.corners[2].y - q.corners[0].y);
        }
        const float fullHeight = DefaultFont().capHeight() * 50;  // a 1-unit em at 50 pixels per unit
        if (c.shrinks) {
            EXPECT_LE(hi - lo, c.maxWidth * 50 + 1.0f);
            EXPECT_LT(tallest, fullHeight * 0.95f);
        } else {
            EXPECT_NEAR(tallest, fullHeight, 3.0f);
        }
        EXPECT_NEAR((lo + hi) * 0.5f, 540, 4.0f);
    }
    Ui::SetWorldToScreen({});
}

}  // namespace
}  // namespace tt::test
