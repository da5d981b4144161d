/*
 * Measures the children, optionally fits the row's own width to them, then moves x from left to
 * right while placing each one. Sizes are taken before the anchors are overwritten, and the
 * overwritten values give the same sizes on the next pass.
 */
#include "platform/ui/HorizontalLayout.h"

#include <algorithm>

namespace tt {

void HorizontalLayout::Reflect(Fields<HorizontalLayout>& f) {
    ReflectLayout(f);
    f.Field("spacing", &HorizontalLayout::spacing).Field("childAlignment", &HorizontalLayout::childAlignment);
}

void HorizontalLayout::Arrange(glm::vec2 parentSize) {
    auto children = LaidOutChildren();
    RectTransform& self = RectTransform::Of(*gameObject());
    glm::vec2 ownSize = self.SizeIn(parentSize);

    std::vector<glm::vec2> sizes;
    float total = 0.0f;
    for (RectTransform* rt : children) {
        sizes.push_back(rt->SizeIn(ownSize));
        total += sizes.back().x;
    }
    // The minimum of 1 keeps the unsigned subtraction from wrapping when there are no children.
    total += spacing * static_cast<float>(std::max<size_t>(children.size(), 1) - 1);
    if (fitContent) {
        FitAxis(0, total + padding.x + padding.z, parentSize);
        // Alignment below must use the fitted width.
        ownSize = self.SizeIn(parentSize);
    }

    float inner = ownSize.x - padding.x - padding.z;
    float x = padding.x;
    if (childAlignment == HAlign::Center) x += (inner - total) * 0.5f;
    if (childAlignment == HAlign::Right) x += inner - total;
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& rt = *children[i];
        glm::vec2 size = sizes[i];
        // Fixed-size anchors at the left edge and the vertical middle.
        rt.anchorMin = rt.anchorMax = {0.0f, 0.5f};
        rt.sizeDelta = size;
        // Unequal padding shifts the middle: 30 above and 10 below moves it down by 10.
        float centreOffsetY = (padding.y - padding.w) * 0.5f;
        rt.anchoredPosition = {x + rt.pivot.x * size.x, centreOffsetY + (rt.pivot.y - 0.5f) * size.y};
        x += size.x + spacing;
    }
}

}  // namespace tt
