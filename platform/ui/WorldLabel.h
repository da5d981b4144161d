// WorldLabel: text floating at a 3D object's position (the health of a net, the reward on a
// finish step): drawn at the object's projected screen point, sized by its distance so it
// keeps `size` world units, always facing the camera, under the screen-space canvases.
// With `maxWidth` set, a text wider than that is drawn smaller so it fits (a reward of four
// digits on a narrow step). Labels behind the camera are not drawn. The projection is the one
// the app set with Ui::SetWorldToScreen.
// Depends on: Component, Reflect, Font, TextLayout, Assets.
#pragma once
#include <string>

#include "platform/content/Assets.h"
#include "platform/content/Reflect.h"
#include "platform/core/Component.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

namespace tt {

class WorldLabel : public Component {
public:
    std::string text;                     // what is shown (UTF-8)
    AssetRef<Font> font;                  // empty: the default font
    float size = 1.0f;                    // em size in world units
    Color color = Color::White();         // of the glyphs
    Color outlineColor = Color::Black();  // drawn when outlineWidth > 0
    float outlineWidth = 0.06f;           // world units
    float maxWidth = 0.0f;                // widest the text may be, world units; 0: no limit

    static void Reflect(Fields<WorldLabel>& f);

    // Where the label shows this frame: screen point, pixels per world unit and depth; false
    // when it is not on screen (behind the camera, no projection, hidden).
    bool Placement(glm::vec2& point, float& pixelsPerUnit, float& depth) const;
    void Emit(DrawList2D& out) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    mutable TextLayout layout_;  // reused between frames to keep its storage
};

}  // namespace tt
