/*
 * Picks the children a layout places and resizes the layout's own rectangle.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"

namespace tt {

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    GameObject* self = gameObject();
    for (size_t i = 0; i < self->childCount(); ++i) {
        GameObject* child = self->GetChild(i);
        if (!child->activeSelf() || child->destroyPending()) continue;
        out.push_back(&RectTransform::Of(*child));
    }
    return out;
}

void LayoutGroup::FitAxis(int axis, float extent, glm::vec2 parentSize) {
    RectTransform& rt = RectTransform::Of(*gameObject());
    // Solves RectTransform::SizeIn for sizeDelta: an extent of 500 with anchors 0 to 1 in a parent
    // of 400 stores 100.
    rt.sizeDelta[axis] = extent - (rt.anchorMax[axis] - rt.anchorMin[axis]) * parentSize[axis];
}

}  // namespace tt
