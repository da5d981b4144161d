// Graphic: the base of UI elements that draw (images and labels): a colour, and whether the
// element catches the pointer (a caught press goes to the nearest button on the element or
// its ancestors; a catching element without a button swallows it).
// Depends on: Component, Reflect, DrawList2D, UiGeometry.
#pragma once
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/UiGeometry.h"

namespace tt {

class Graphic : public Component {
public:
    Color color = Color::White();  // tint; its alpha fades the element
    bool raycastTarget = true;     // catches presses

    // Adds the element's quads for its placement; `tint` multiplies `color` (button feedback).
    virtual void Emit(const UiFrame& frame, const glm::vec4& clip, Color tint, DrawList2D& out) const = 0;

protected:
    // The base's fields, for the Reflect of each kind.
    template <class T> static void ReflectGraphic(Fields<T>& f) {
        f.template Field<Color>("color", &T::color).template Field<bool>("raycastTarget", &T::raycastTarget);
    }
};

inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace tt
