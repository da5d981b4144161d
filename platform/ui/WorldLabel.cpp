#include "platform/ui/WorldLabel.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Label.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRegistry.h"

namespace tt {

void WorldLabel::Reflect(Fields<WorldLabel>& f) {
    f.Field("text", &WorldLabel::text)
        .Field("font", &WorldLabel::font)
        .Field("size", &WorldLabel::size)
        .Field("color", &WorldLabel::color)
        .Field("outlineColor", &WorldLabel::outlineColor)
        .Field("outlineWidth", &WorldLabel::outlineWidth)
        .Field("maxWidth", &WorldLabel::maxWidth);
}

void WorldLabel::OnEnable() { scene().Service<UiRegistry>().Add(this); }
void WorldLabel::OnDisable() { scene().Service<UiRegistry>().Remove(this); }

bool WorldLabel::Placement(glm::vec2& point, float& pixelsPerUnit, float& depth) const {
    if (!Ui::HasWorldToScreen() || !isActiveAndEnabled()) return false;
    glm::vec3 world = gameObject()->position();
    glm::vec3 p = Ui::WorldToScreen(world);
    if (p.z <= 0.0f) return false;
    // A point far off the screen (beside the camera, nearly in its plane) is not shown: measured
    // there, a unit of the world spans the whole view and the text would cover it.
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    if (p.x < -w || p.x > 2.0f * w || p.y < -h || p.y > 2.0f * h) return false;
    // The projection gives points only, so measure a unit along the three world axes: the one
    // most across the view shows (almost) its true length, whatever way the camera looks.
    float longest = 0.0f;
    for (glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
        glm::vec3 q = Ui::WorldToScreen(world + axis * 0.5f);
        if (q.z > 0.0f) longest = std::max(longest, glm::length(glm::vec2(q) - glm::vec2(p)) * 2.0f);
    }
    if (longest <= 0.0f) return false;
    point = glm::vec2(p);
    pixelsPerUnit = longest;
    depth = p.z;
    return true;
}

void WorldLabel::Emit(DrawList2D& out) const {
    if (text.empty() || color.a <= 0.0f) return;
    const Font* f = font ? font.get() : Font::Default().get();
    glm::vec2 point;
    float ppu = 0.0f, depth = 0.0f;
    if (!f || !Placement(point, ppu, depth)) return;
    // Laid out in world units around the point, then scaled to pixels. A width limit is a box
    // that wide and tall enough for any line, centred on the point, that the text shrinks into.
    TextStyle style;
    style.size = size;
    glm::vec2 box(0.0f);
    if (maxWidth > 0.0f) {
        box = {maxWidth, size * 4.0f};
        style.shrinkToFit = true;
    }
    LayoutText(*f, text, style, -box * 0.5f, box, ppu, layout_);
    Affine2 toScreen{glm::mat2(ppu), point};
    EmitStyledText(layout_, toScreen, color, outlineColor, outlineWidth, Color::Clear(), {0.0f, 0.0f}, {0, 0, 0, 0}, out);
}

}  // namespace tt
