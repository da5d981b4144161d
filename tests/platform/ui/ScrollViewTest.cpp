// The horizontal scroll view: bounds, normalised position, drags, glide, and taps on its content.
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/ScrollView.h"

namespace tt::test {
namespace {

// A 1000-unit viewport at x 40..1040 (window 1080 wide: one unit per pixel) over a two-row grid
// of 14 cells of 200 (+ 20 spacing): 7 columns, 1520 units wide, so 520 units of travel.
struct Shop {
    UiTestScene ui;
    GameObject* panel = ui.Element("HairPanel", nullptr, {540, 800}, {1000, 500});
    ScrollView* scroll = panel->AddComponent<ScrollView>();
    GameObject* grid = MakeGrid();
    int clicks = 0;

    GameObject* MakeGrid() {
        panel->AddComponent<UIImage>();
        GameObject* g = ui.scene().CreateObject("Grid", panel);
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {0, 1};
        rt->pivot = {0, 0.5f};
        rt->sizeDelta = {0, 0};
        auto* layout = g->AddComponent<GridLayout>();
        layout->cellSize = {200, 200};
        layout->spacing = {20, 20};
        layout->rows = 2;
        layout->fitContent = true;
        for (int i = 0; i < 14; ++i) ui.AddButton("Choice", g, {0, 0}, {1, 1}, &clicks);
        UiSystem::ArrangeLayouts(ui.scene());
        return g;
    }
    float gridLeft() { return RectTransform::FrameOf(*grid).Corner({0, 0}).x; }
    void Drag(float fromX, float toX, int steps) {
        Input::InjectPointer(true, fromX, 700);
        ui.Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::InjectPointer(true, fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(steps), 700);
            ui.Frame();
        }
        Input::InjectPointer(false, toX, 700);
        ui.Frame();
    }
};

TEST(ScrollView, NormalisedPositionIsClampedToTheContent) {
    Shop s;
    EXPECT_NEAR(s.gridLeft(), 40, 1e-3f);
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition(), 0.0f);
    struct Case {
        float set, read, left;
    };
    for (Case c : {Case{1.0f, 1.0f, 40 - 520}, Case{0.5f, 0.5f, 40 - 260}, Case{1.7f, 1.0f, 40 - 520}, Case{-3.0f, 0.0f, 40}}) {
        s.scroll->SetNormalizedPosition(c.set);
        EXPECT_NEAR(s.scroll->normalizedPosition(), c.read, 1e-5f) << c.set;
        EXPECT_NEAR(s.gridLeft(), c.left, 1e-3f) << c.set;
    }
}

TEST(ScrollView, ContentNarrowerThanTheViewportStaysAtTheStart) {
    Shop s;
    for (size_t i = 3; i < s.grid->childCount(); ++i) s.grid->GetChild(i)->SetActive(false);
    UiSystem::ArrangeLayouts(s.ui.scene());
    s.scroll->SetNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(s.scroll->normalizedPosition(), 0.0f);
    EXPECT_NEAR(s.gridLeft(), 40, 1e-3f);
}

TEST(ScrollView, ADragScrollsInsteadOfPressingAndStopsAtTheEnd) {
    Shop s;
    s.scroll->inertia = false;
    s.Drag(900, 700, 10);  // 200 to the left
    EXPECT_EQ(s.clicks, 0);
    EXPECT_NEAR(s.gridLeft(), 40 - 200, 1e-3f);
    // A long fast drag ends at the far end, glide included.
    s.scroll->inertia = true;
    s.Drag(1000, 100, 3);
    s.ui.Frames(120);
    EXPECT_NEAR(s.scroll->normalizedPosition(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.scroll->velocity(), 0.0f);
    // Dragging back past the start stops at the start.
    s.Drag(100, 1000, 2);
    s.Drag(100, 1000, 2);
    s.ui.Frames(120);
    EXPECT_NEAR(s.gridLeft(), 40, 1e-3f);
}

TEST(ScrollView, KeepsGlidingAfterReleaseAndSlowsDown) {
    Shop s;
    s.Drag(700, 640, 6);  // 10 pixels a frame
    float released = s.gridLeft();
    float speed = std::fabs(s.scroll->velocity());
    EXPECT_GT(speed, 300.0f);
    s.ui.Frames(10);
    EXPECT_LT(s.gridLeft(), released);
    EXPECT_LT(std::fabs(s.scroll->velocity()), speed);
    s.scroll->SetNormalizedPosition(0.25f);  // code can set the position at any time; the glide stops
    s.ui.Frames(5);
    EXPECT_NEAR(s.scroll->normalizedPosition(), 0.25f, 1e-5f);
}

TEST(ScrollView, ATapOnItsContentStillPresses) {
    Shop s;
    s.ui.Tap({150, 700});
    // A finger that wobbles less than the drag threshold still taps.
    Input::InjectPointer(true, 150, 700);
    s.ui.Frame();
    Input::InjectPointer(true, 150 + UiSystem::DragThreshold() * 0.8f, 700);
    s.ui.Frame();
    Input::InjectPointer(false, 150 + UiSystem::DragThreshold() * 0.8f, 700);
    s.ui.Frame();
    EXPECT_EQ(s.clicks, 2);
    EXPECT_NEAR(s.gridLeft(), 40, 1e-3f);
    // Content scrolled out of the viewport cannot be pressed.
    s.scroll->SetNormalizedPosition(1.0f);
    s.ui.Tap({20, 700});
    EXPECT_EQ(s.clicks, 2);
}

TEST(ScrollView, ClipsItsContentToTheViewport) {
    Shop s;
    DrawList2D list = s.ui.Draw();
    ASSERT_EQ(list.quads.size(), 15u);  // the panel and 14 cells
    EXPECT_EQ(list.quads[0].clip, glm::vec4(0));
    for (size_t i = 1; i < list.quads.size(); ++i) EXPECT_EQ(list.quads[i].clip, glm::vec4(40, 550, 1000, 500)) << i;
    // A viewport squeezed to nothing shows none of its content (nor itself).
    RectTransform::Of(*s.panel).sizeDelta = {0, 500};
    EXPECT_TRUE(s.ui.Draw().quads.empty());
}

}  // namespace
}  // namespace tt::test
