// Canvas scaling and rect placement: anchors, pivots, the object's scale and rotation, and the
// two ways of reading and setting a position.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "UiTestScene.h"
#include "platform/ui/Ui.h"

namespace tt::test {
namespace {

void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(CanvasScaling, FitsTheReferenceRectangleToTheWindow) {
    struct Case {
        int width, height;
        CanvasScaleMode mode;
        float match;
        float scale;
    };
    const std::vector<Case> cases = {
        {540, 960, CanvasScaleMode::Expand, 0, 0.5f},
        {1080, 1920, CanvasScaleMode::Expand, 0, 1.0f},
        {1080, 2400, CanvasScaleMode::Expand, 0, 1.0f},        // a tall phone: the width decides
        {1536, 2048, CanvasScaleMode::Expand, 0, 2048.0f / 1920},  // a tablet: the height decides
        {1080, 2400, CanvasScaleMode::MatchWidthOrHeight, 0, 1.0f},
        {1080, 2400, CanvasScaleMode::MatchWidthOrHeight, 1, 1.25f},
        {1080, 2400, CanvasScaleMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UiTestScene ui(c.width, c.height);
        ui.canvas->scaleMode = c.mode;
        ui.canvas->match = c.match;
        EXPECT_NEAR(ui.canvas->scaleFactor(), c.scale, 1e-4f);
        UiFrame root = ui.canvas->RootFrame();
        ExpectNear(root.size * c.scale, {static_cast<float>(c.width), static_cast<float>(c.height)});
    }
}

TEST(CanvasScaling, AnchoredElementsFollowTheWindowSize) {
    for (int width : {540, 1080}) {
        SCOPED_TRACE(width);
        UiTestScene ui(width, width * 16 / 9);
        float s = static_cast<float>(width) / 1080.0f;
        // A 200 x 100 badge hanging 40 units from the bottom-right corner.
        GameObject* badge = ui.scene().CreateObject("Badge", ui.canvasObject);
        auto* rt = badge->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
        rt->anchoredPosition = {-40, -40};
        rt->sizeDelta = {200, 100};
        UiFrame f = rt->frame();
        ExpectNear(f.Corner({1, 1}), glm::vec2(1040, 1880) * s);
        ExpectNear(f.Corner({0, 0}), glm::vec2(840, 1780) * s);
        // A full-width bar with 20-unit margins, 120 high, at the top.
        GameObject* bar = ui.scene().CreateObject("Bar", ui.canvasObject);
        auto* br = bar->AddComponent<RectTransform>();
        br->anchorMin = {0, 0};
        br->anchorMax = {1, 0};
        br->pivot = {0.5f, 0};
        br->sizeDelta = {-40, 120};
        ExpectNear(br->size(), {1040, 120});
        ExpectNear(br->frame().Corner({0, 0}), glm::vec2(20, 0) * s);
        ExpectNear(br->frame().Corner({1, 1}), glm::vec2(1060, 120) * s);
    }
}

TEST(RectPlacement, ScaleAndRotationTurnAboutThePivot) {
    UiTestScene ui(540, 960);
    GameObject* panel = ui.Element("Panel", nullptr, {540, 960}, {400, 400});
    panel->SetLocalScale({2, 2, 1});
    panel->SetLocalEulerAngles({0, 0, 90});  // counter-clockwise on screen
    GameObject* dot = ui.Element("Dot", panel, {300, 200}, {10, 10});  // 100 right of the panel's centre
    // Canvas scale 0.5, panel scale 2: the offset of 100 units stays 100 pixels, turned to point up.
    ExpectNear(RectTransform::Of(*dot).screenPosition(), {270, 480 - 100});
    // Hit testing follows the turn.
    int clicks = 0;
    ui.AddButton("B", panel, {300, 200}, {40, 40}, &clicks);
    ui.Tap({270, 380});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Ui::ButtonAt({370, 480}), nullptr);
}

TEST(RectPlacement, ScreenAndAnchoredPositionsAgree) {
    UiTestScene ui(540, 960);
    GameObject* panel = ui.Element("Panel", nullptr, {300, 700}, {400, 300});
    panel->SetLocalScale({1.5f, 1.5f, 1});
    panel->SetLocalEulerAngles({0, 0, 30});
    GameObject* icon = ui.Element("Icon", panel, {50, 50}, {40, 40});
    RectTransform& rt = RectTransform::Of(*icon);
    for (glm::vec2 target : {glm::vec2(100, 200), glm::vec2(400, 900), glm::vec2(0, 0)}) {
        rt.SetScreenPosition(target);
        ExpectNear(rt.screenPosition(), target, 1e-2f);
    }
    // Anchored positions keep working alongside: moving by anchored units moves on screen by
    // units x parent scale x canvas scale.
    glm::vec2 before = rt.screenPosition();
    rt.SetAnchoredPosition(rt.GetAnchoredPosition() + glm::vec2(10, 0));
    float moved = glm::length(rt.screenPosition() - before);
    EXPECT_NEAR(moved, 10 * 1.5f * 0.5f, 1e-3f);
}

TEST(RectPlacement, ObjectsWithoutARectFillTheirParent) {
    UiTestScene ui(540, 960);
    GameObject* screen = ui.scene().CreateObject("Screen", ui.canvasObject);  // a screen template root
    GameObject* corner = ui.Element("Corner", screen, {0, 0}, {10, 10});
    ExpectNear(RectTransform::Of(*corner).screenPosition(), {0, 0});
    RectTransform& added = RectTransform::Of(*screen);
    ExpectNear(added.size(), {1080, 1920});
    // Outside any canvas a rectangle is placed in plain window pixels.
    GameObject* loose = ui.scene().CreateObject("Loose");
    RectTransform& lr = RectTransform::Of(*loose);
    ExpectNear(lr.screenPosition(), {270, 480});
}

}  // namespace
}  // namespace tt::test
