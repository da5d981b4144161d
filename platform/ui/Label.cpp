/*
 * Turns a label's text and style into glyph quads in two stages. Layout keeps the last result and
 * rebuilds it only when its inputs change; Emit works out the colours on each call and passes both
 * to EmitStyledText. Colour, outline and shadow are therefore free to animate without a new
 * layout.
 */
#include "platform/ui/Label.h"

#include <cmath>

namespace tt {

void Label::Reflect(Fields<Label>& f) {
    ReflectGraphic(f);
    f.Field("text", &Label::text)
        .Field("font", &Label::font)
        .Field("fontSize", &Label::fontSize)
        .Field("horizontalAlign", &Label::horizontalAlign)
        .Field("verticalAlign", &Label::verticalAlign)
        .Field("wrap", &Label::wrap)
        .Field("shrinkToFit", &Label::shrinkToFit)
        .Field("lineSpacing", &Label::lineSpacing)
        .Field("outlineColor", &Label::outlineColor)
        .Field("outlineWidth", &Label::outlineWidth)
        .Field("shadowColor", &Label::shadowColor)
        .Field("shadowOffset", &Label::shadowOffset);
}

const Font* Label::resolvedFont() const { return font ? font.get() : Font::Default().get(); }

// The returned reference is to the one cached layout, so the next call with other inputs
// overwrites what it refers to. Only the scale of toScreen is compared, not its offset, so a label
// that merely moves on screen keeps its layout.
const TextLayout& Label::Layout(const UiFrame& frame) const {
    TextStyle style{fontSize, horizontalAlign, verticalAlign, wrap, shrinkToFit, lineSpacing};
    float pixelsPerUnit = frame.toScreen.UniformScale();
    const Font* f = resolvedFont();
    // Compared field by field, so an unchanged label costs no copy of its text.
    if (cacheValid_ && cacheKey_.text == text && cacheKey_.style == style && cacheKey_.rectMin == frame.rectMin &&
        cacheKey_.size == frame.size && cacheKey_.pixelsPerUnit == pixelsPerUnit && cacheKey_.font == f)
        return cache_;
    cacheKey_ = {text, style, frame.rectMin, frame.size, pixelsPerUnit, f};
    if (f)
        LayoutText(*f, text, style, frame.rectMin, frame.size, pixelsPerUnit, cache_);
    else
        cache_ = TextLayout{};
    // A missing font is cached too, as an empty layout, until the resolved font pointer changes.
    cacheValid_ = true;
    return cache_;
}

void Label::Emit(const UiFrame& frame, const glm::vec4& clip, Color tint, DrawList2D& out) const {
    if (text.empty()) return;
    Color c = Multiply(color, tint);
    if (c.a <= 0.0f) return;
    Color outline = outlineColor, shadow = shadowColor;
    // Outline and shadow follow the label's fade but not its hue: an outline alpha of 0.8 at a
    // label alpha of 0.5 becomes 0.4.
    outline.a *= c.a;
    shadow.a *= c.a;
    EmitStyledText(Layout(frame), frame.toScreen, c, outline, outlineWidth, shadow, shadowOffset, clip, out);
}

void EmitStyledText(const TextLayout& layout, const Affine2& toScreen, Color color, Color outlineColor,
                    float outlineWidth, Color shadowColor, glm::vec2 shadowOffset, const glm::vec4& clip,
                    DrawList2D& out) {
    // Order matters: the shadow goes in first, then the outline, and the fill last so that it lies
    // on top.
    if (shadowOffset != glm::vec2(0.0f) && shadowColor.a > 0.0f)
        EmitText(layout, toScreen, shadowOffset, shadowColor, clip, out);
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // Copies around a circle read as an outline; twelve keep thick outlines round.
        constexpr int kCopies = 12;
        for (int i = 0; i < kCopies; ++i) {
            // Steps of 30 degrees; copy 3 is at 90 degrees and is offset by outlineWidth along y.
            float a = 6.2831853f * static_cast<float>(i) / kCopies;
            EmitText(layout, toScreen, glm::vec2(std::cos(a), std::sin(a)) * outlineWidth, outlineColor, clip, out);
        }
    }
    EmitText(layout, toScreen, {0.0f, 0.0f}, color, clip, out);
}

}  // namespace tt
