// Label: text in a UI rectangle from a TrueType font (the default font when none is set):
// size, colour, alignment, optional wrap and shrink-to-fit, optional outline and drop shadow.
// `text` is a plain string the game writes and reads back. Labels do not catch presses unless
// asked (`raycastTarget`).
// Depends on: Graphic, Font, TextLayout, Assets.
#pragma once
#include <string>

#include "platform/content/Assets.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace tt {

class Label : public Graphic {
public:
    std::string text;                          // what is shown (UTF-8)
    AssetRef<Font> font;                       // empty: the default font
    float fontSize = 48.0f;                    // em size in canvas units
    HAlign horizontalAlign = HAlign::Center;   // where lines sit across the rectangle
    VAlign verticalAlign = VAlign::Middle;     // where the block of lines sits up and down
    bool wrap = false;                         // break lines at the rectangle's width
    bool shrinkToFit = false;                  // lower the size until the text fits the rectangle
    float lineSpacing = 1.0f;                  // multiple of the font's line height
    Color outlineColor = Color::Black();       // drawn around the glyphs when outlineWidth > 0
    float outlineWidth = 0.0f;                 // canvas units
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.35f}; // drawn behind when shadowOffset is not zero
    glm::vec2 shadowOffset{0.0f, 0.0f};        // canvas units, y down

    Label() { raycastTarget = false; }
    static void Reflect(Fields<Label>& f);

    const Font* resolvedFont() const;
    // Lays the text out for a placement (cached while text, style and placement stay the same).
    const TextLayout& Layout(const UiFrame& frame) const;
    void Emit(const UiFrame& frame, const glm::vec4& clip, Color tint, DrawList2D& out) const override;

private:
    struct CacheKey {
        std::string text;   // the text laid out
        TextStyle style;    // with this style
        glm::vec2 rectMin{0.0f}, size{0.0f};  // in this rectangle
        float pixelsPerUnit = 0.0f;  // at this screen scale (picks the atlas)
        const Font* font = nullptr;  // in this font
    };
    mutable CacheKey cacheKey_;    // what the cached layout was made from
    mutable TextLayout cache_;     // the last layout
    mutable bool cacheValid_ = false;
};

// Draws text with its outline and shadow copies (shared with world labels and the toast).
void EmitStyledText(const TextLayout& layout, const Affine2& toScreen, Color color, Color outlineColor,
                    float outlineWidth, Color shadowColor, glm::vec2 shadowOffset, const glm::vec4& clip,
                    DrawList2D& out);

}  // namespace tt
