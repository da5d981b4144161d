// Grid and horizontal layouts of children made at run time.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HorizontalLayout.h"

namespace tt::test {
namespace {

// The centres of the children in canvas units from the layout's top-left corner.
std::vector<glm::vec2> Centres(UiTestScene& ui, GameObject* layout) {
    // Children made at run time have no place until the layouts are arranged, so this has to come
    // before any frame is read.
    UiSystem::ArrangeLayouts(ui.scene());
    UiFrame parent = RectTransform::FrameOf(*layout);
    glm::vec2 origin = parent.Corner({0, 0});
    float s = ui.canvas->scaleFactor();
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < layout->childCount(); ++i) {
        GameObject* c = layout->GetChild(i);
        // Passes over the children that should take no cell, so indices in the result match cells
        // and not child positions.
        if (!c->activeSelf() || c->destroyPending()) continue;
        UiFrame f = RectTransform::FrameOf(*c);
        // Frames are in window pixels. Dividing by the canvas scale gives units: at 0.5, a centre
        // 52.5 pixels from the corner is reported as 105.
        out.push_back((f.Corner({0.5f, 0.5f}) - origin) / s);
    }
    return out;
}

// A count of 0 leaves that direction to the layout. The cells are made 1 x 1, so a correct size
// afterwards can only come from the grid.
GameObject* MakeGrid(UiTestScene& ui, int columns, int rows, int children) {
    GameObject* grid = ui.Element("Grid", nullptr, {540, 960}, {1000, 800});
    auto* g = grid->AddComponent<GridLayout>();
    g->cellSize = {200, 100};
    g->spacing = {10, 20};
    // Left comes first and top second: the expected centres start from x = 5 and y = 7.
    g->padding = {5, 7, 0, 0};
    g->columns = columns;
    g->rows = rows;
    for (int i = 0; i < children; ++i) ui.Element("Cell" + std::to_string(i), grid, {0, 0}, {1, 1});
    return grid;
}

TEST(GridLayout, PlacesCellsInReadingOrder) {
    struct Case {
        const char* name;
        // With both at 0 the width decides: after the left padding 995 units remain, four columns
        // take 4 * 200 + 3 * 10 = 830, and a fifth would need 1040.
        int columns, rows;
        std::vector<glm::vec2> centres;  // of five children
    };
    // Cell centres: x = 5 + col * 210 + 100, y = 7 + row * 120 + 50.
    const std::vector<Case> cases = {
        {"three columns", 3, 0, {{105, 57}, {315, 57}, {525, 57}, {105, 177}, {315, 177}}},
        {"two rows fill downwards first", 0, 2, {{105, 57}, {105, 177}, {315, 57}, {315, 177}, {525, 57}}},
        {"as many columns as fit 1000 units", 0, 0, {{105, 57}, {315, 57}, {525, 57}, {735, 57}, {105, 177}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestScene ui(540, 960);
        GameObject* grid = MakeGrid(ui, c.columns, c.rows, 5);
        auto centres = Centres(ui, grid);
        ASSERT_EQ(centres.size(), c.centres.size());
        for (size_t i = 0; i < centres.size(); ++i) {
            EXPECT_NEAR(centres[i].x, c.centres[i].x, 1e-3f) << i;
            EXPECT_NEAR(centres[i].y, c.centres[i].y, 1e-3f) << i;
        }
        EXPECT_EQ(RectTransform::Of(*grid->GetChild(0)).sizeDelta, glm::vec2(200, 100));
    }
}

TEST(GridLayout, ARebuiltGridFillsFromTheFirstCellAtOnce) {
    UiTestScene ui(540, 960);
    GameObject* grid = MakeGrid(ui, 3, 0, 4);
    grid->GetChild(1)->SetActive(false);  // inactive children take no cell
    // Destroyed children can still be listed with their destruction pending. The layout has to
    // pass over them, or the new child would land in the fifth cell.
    for (size_t i = 0; i < grid->childCount(); ++i) ui.scene().Destroy(grid->GetChild(i));
    GameObject* fresh = ui.Element("Fresh", grid, {0, 0}, {1, 1});
    auto centres = Centres(ui, grid);
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_NEAR(centres[0].x, 105, 1e-3f);
    // Screen positions are in pixels, so the 57 units down to the first cell's centre count half
    // at this canvas scale.
    EXPECT_NEAR(RectTransform::Of(*fresh).screenPosition().y, RectTransform::FrameOf(*grid).Corner({0, 0}).y + 57 * 0.5f, 1e-3f);
}

TEST(GridLayout, FitsItsContentAlongTheAxisItGrows) {
    UiTestScene ui(540, 960);
    GameObject* rowsGrid = MakeGrid(ui, 0, 2, 14);  // seven columns
    rowsGrid->GetComponent<GridLayout>()->fitContent = true;
    UiSystem::ArrangeLayouts(ui.scene());
    // Fourteen cells in two rows make seven columns with six gaps: 5 + 1400 + 60 = 1465.
    EXPECT_NEAR(RectTransform::Of(*rowsGrid).size().x, 5 + 7 * 200 + 6 * 10, 1e-3f);
    // The row count is fixed, so the height is not fitted and keeps the 800 it was made with.
    EXPECT_NEAR(RectTransform::Of(*rowsGrid).size().y, 800, 1e-3f);

    GameObject* columnsGrid = MakeGrid(ui, 3, 0, 7);  // three rows
    columnsGrid->GetComponent<GridLayout>()->fitContent = true;
    UiSystem::ArrangeLayouts(ui.scene());
    // Seven cells in three columns need three rows with two gaps: 7 + 300 + 40 = 347.
    EXPECT_NEAR(RectTransform::Of(*columnsGrid).size().y, 7 + 3 * 100 + 2 * 20, 1e-3f);
}

TEST(HorizontalLayout, RowsUpChildrenOfTheirOwnWidths) {
    struct Case {
        HAlign alignment;
        float firstLeft;  // of a 100 + 200 + 50 row with 10-unit gaps (370) in 1000 units, padding 20 left
    };
    // The left padding leaves 980 units for a row of 370, so 610 are spare. Centred, the row
    // starts at 20 + 305 = 325, and right-aligned at 630 + 20 - 20 = 630.
    for (Case c : {Case{HAlign::Left, 20}, Case{HAlign::Center, 20 + (980 - 370) / 2.0f}, Case{HAlign::Right, 20 + 980 - 370}}) {
        UiTestScene ui(540, 960);
        GameObject* row = ui.Element("Row", nullptr, {540, 960}, {1000, 300});
        auto* h = row->AddComponent<HorizontalLayout>();
        h->spacing = 10;
        h->padding = {20, 40, 0, 0};
        h->childAlignment = c.alignment;
        float widths[3] = {100, 200, 50};
        for (float w : widths) ui.Element("Item", row, {0, 0}, {w, 60});
        auto centres = Centres(ui, row);
        ASSERT_EQ(centres.size(), 3u);
        EXPECT_NEAR(centres[0].x, c.firstLeft + 50, 1e-3f);
        // Each item starts after the widths and gaps before it: the second at 100 + 10 = 110 and
        // the third at 110 + 200 + 10 = 320. Half its own width then leads to its centre.
        EXPECT_NEAR(centres[1].x, c.firstLeft + 110 + 100, 1e-3f);
        EXPECT_NEAR(centres[2].x, c.firstLeft + 320 + 25, 1e-3f);
        // The top padding of 40 leaves 260 units, whose middle is 40 + 130 = 170. The horizontal
        // alignment must not affect it.
        for (glm::vec2 centre : centres) EXPECT_NEAR(centre.y, 150 + 20, 1e-3f);  // middle of the padded height
    }
}

}  // namespace
}  // namespace tt::test
