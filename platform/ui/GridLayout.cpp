/*
 * Turns a child index into a cell and the cell into a rectangle. Arrange first resizes the grid
 * along its growing axis when asked to, then takes each child's cell from CellOf and writes it
 * into the child's RectTransform. With neither count set, both steps use FittingColumns, so the
 * fitted height and the placement agree.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace tt {

void GridLayout::Reflect(Fields<GridLayout>& f) {
    ReflectLayout(f);
    f.Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("columns", &GridLayout::columns)
        .Field("rows", &GridLayout::rows);
}

namespace {
int FittingColumns(const GridLayout& g, float width) {
    float inner = width - g.padding.x - g.padding.z;
    // One gap is added because n cells have n - 1 gaps: 640 wide with cells of 200 and gaps of 20
    // gives 660 / 220 = 3. The small term keeps rounding from losing an exact fit, and the minimum
    // of 1 keeps CellOf from dividing by zero.
    return std::max(1, static_cast<int>(std::floor((inner + g.spacing.x) / (g.cellSize.x + g.spacing.x) + 1e-4f)));
}
// Length of `count` cells with their gaps and the padding on both sides.
float Span(int count, float cell, float gap, float padding) {
    return padding + static_cast<float>(count) * cell + static_cast<float>(std::max(count - 1, 0)) * gap;
}
}  // namespace

glm::ivec2 GridLayout::CellOf(int index, float width) const {
    if (columns > 0) return {index % columns, index / columns};
    if (rows > 0) return {index / rows, index % rows};
    int cols = FittingColumns(*this, width);
    return {index % cols, index / cols};
}

void GridLayout::Arrange(glm::vec2 parentSize) {
    auto children = LaidOutChildren();
    int n = static_cast<int>(children.size());
    RectTransform& self = RectTransform::Of(*gameObject());
    float width = self.SizeIn(parentSize).x;

    if (fitContent) {
        // The axis the grid grows along takes the size the cells need.
        if (columns == 0 && rows > 0) {
            // Rounds up, so 7 children in 3 rows take 3 columns.
            FitAxis(0, Span((n + rows - 1) / rows, cellSize.x, spacing.x, padding.x + padding.z), parentSize);
        } else {
            int cols = columns > 0 ? columns : FittingColumns(*this, width);
            FitAxis(1, Span((n + cols - 1) / cols, cellSize.y, spacing.y, padding.y + padding.w), parentSize);
        }
    }

    for (int i = 0; i < n; ++i) {
        RectTransform& rt = *children[static_cast<size_t>(i)];
        glm::ivec2 cell = CellOf(i, width);
        rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
        rt.sizeDelta = cellSize;
        glm::vec2 topLeft{padding.x + static_cast<float>(cell.x) * (cellSize.x + spacing.x),
                          padding.y + static_cast<float>(cell.y) * (cellSize.y + spacing.y)};
        // The anchored position places the pivot, so a centred pivot in a 200 cell lies 100 past
        // the cell's corner.
        rt.anchoredPosition = topLeft + rt.pivot * cellSize;
    }
}

}  // namespace tt
