// HorizontalLayout: places children in a row, left to right in sibling order, each keeping its
// own size, centred vertically; the row as a whole is aligned left, centred or right.
// Depends on: LayoutGroup, TextLayout (for HAlign).
#pragma once
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/TextLayout.h"

namespace tt {

class HorizontalLayout : public LayoutGroup {
public:
    float spacing = 20.0f;                    // gap between neighbours, canvas units
    HAlign childAlignment = HAlign::Left;     // where a row narrower than the rectangle sits

    static void Reflect(Fields<HorizontalLayout>& f);
    void Arrange(glm::vec2 parentSize) override;
};

}  // namespace tt
