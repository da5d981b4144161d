// LayoutGroup: the base of components that place their object's children (the active ones, in
// sibling order; children being destroyed are skipped, so a rebuilt grid fills from the first
// slot at once). The UI system arranges every layout before it hit-tests and draws. With
// `fitContent` the layout also resizes its own rectangle along the axis it grows in, which is
// what a scroll view's content needs.
// Depends on: Component, Reflect, RectTransform.
#pragma once
#include <vector>

#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace tt {

class LayoutGroup : public Component {
public:
    glm::vec4 padding{0.0f};  // left, top, right, bottom inside the rectangle, canvas units
    bool fitContent = false;  // resize the own rectangle to what the children need

    // Places the children for a parent rectangle of `parentSize` (and resizes itself first when
    // fitting its content).
    virtual void Arrange(glm::vec2 parentSize) = 0;

protected:
    template <class T> static void ReflectLayout(Fields<T>& f) {
        f.template Field<glm::vec4>("padding", &T::padding).template Field<bool>("fitContent", &T::fitContent);
    }
    // The children that take part, with their RectTransforms (added when missing).
    std::vector<RectTransform*> LaidOutChildren() const;
    // Resizes the own rectangle along one axis (0 = x, 1 = y) to `extent` canvas units.
    void FitAxis(int axis, float extent, glm::vec2 parentSize);
};

}  // namespace tt
