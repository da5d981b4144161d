// GridLayout: places children in cells of one size, left to right and top to bottom with a
// fixed number of columns; or, with `columns` 0 and `rows` set, top to bottom and then left to
// right (a grid that grows sideways, for a horizontal scroll view); with both 0, as many
// columns as fit the width. Each child takes the cell size and keeps its pivot.
// Depends on: LayoutGroup.
#pragma once
#include "platform/ui/LayoutGroup.h"

namespace tt {

class GridLayout : public LayoutGroup {
public:
    glm::vec2 cellSize{200.0f, 200.0f};  // every child's size, canvas units
    glm::vec2 spacing{20.0f, 20.0f};     // gaps between cells
    int columns = 0;                     // fixed number of columns; 0 = see rows
    int rows = 0;                        // fixed number of rows when columns is 0; 0 = fit the width

    static void Reflect(Fields<GridLayout>& f);
    void Arrange(glm::vec2 parentSize) override;
    // Column and row of child `index` for a grid rectangle `width` wide.
    glm::ivec2 CellOf(int index, float width) const;
};

}  // namespace tt
