// TextLayout: turns a string into glyph quads inside a box: lines from '\n' and, optionally,
// word wrap; horizontal and vertical alignment; optional shrinking to fit the box. Shared by
// labels, world labels and the toast. "Middle" centres the capitals, which reads best on buttons.
// Depends on: Font, DrawList2D, UiGeometry.
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/content/ReflectFwd.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiGeometry.h"

namespace tt {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
template <> struct EnumNames<HAlign> { static constexpr std::array names{"Left", "Center", "Right"}; };
template <> struct EnumNames<VAlign> { static constexpr std::array names{"Top", "Middle", "Bottom"}; };

struct TextStyle {
    float size = 48.0f;               // font size (em) in local units
    HAlign horizontal = HAlign::Center;  // each line across the box
    VAlign vertical = VAlign::Middle;    // the block of lines up and down the box
    bool wrap = false;                // break lines at spaces to stay inside the box width
    bool shrinkToFit = false;         // lower the size until the text fits the box
    float lineSpacing = 1.0f;         // multiple of the font's line height

    bool operator==(const TextStyle&) const = default;
};

struct PlacedGlyph {
    glm::vec2 min{0.0f}, max{0.0f};      // quad corners in local units
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // atlas coordinates
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // visible glyphs in reading order
    const Image* atlas = nullptr;     // the atlas every glyph samples
    float size = 0.0f;                // the size used (smaller than asked after shrinking)
    int lineCount = 0;                // after breaking
    glm::vec2 extent{0.0f};           // widest line and block height (ascender to descender), local units
};

// Lays `text` out in the box at `boxMin` of `boxSize` (local units, y down). `pixelsPerUnit`
// (screen pixels per local unit) picks the atlas.
void LayoutText(const Font& font, std::string_view text, const TextStyle& style, glm::vec2 boxMin,
                glm::vec2 boxSize, float pixelsPerUnit, TextLayout& out);

// Adds the glyphs to the draw list through `toScreen`, moved by `offset` local units.
void EmitText(const TextLayout& layout, const Affine2& toScreen, glm::vec2 offset, Color color,
              const glm::vec4& clip, DrawList2D& out);

}  // namespace tt
