/*
 * Turns text into positioned glyph quads. LayoutText decodes the string, has BreakLines cut it
 * into lines and, if asked, repeats that at smaller sizes until the block fits; then it places
 * each line and walks a pen along it. Widths are kept per em and multiplied by the size late, so
 * they hold for every size tried. EmitText later turns the stored layout into draw list quads. The
 * layout only points at the atlas image, which must still exist when the quads are drawn.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace tt {
namespace {

struct Line {
    size_t begin = 0, end = 0;  // code point range, trailing spaces excluded
    float width = 0.0f;         // per em
};

// Shown code point: the atlases all hold the same set, so any atlas answers for all.
uint32_t Shown(const FontAtlas& atlas, uint32_t cp) { return atlas.Find(cp) ? cp : static_cast<uint32_t>('?'); }

// Kerning counts only between neighbours inside the range, so a line's last character is not
// affected by the one after the break.
float Width(const Font& font, const FontAtlas& atlas, const std::vector<uint32_t>& cps, size_t begin, size_t end) {
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) {
        uint32_t c = Shown(atlas, cps[i]);
        w += font.Advance(c);
        if (i + 1 < end) w += font.Kerning(c, Shown(atlas, cps[i + 1]));
    }
    return w;
}

// Splits into lines; with `maxWidth` > 0 (per em) greedy word wrap, breaking inside a word only
// when the word alone is wider than the line.
std::vector<Line> BreakLines(const Font& font, const FontAtlas& atlas, const std::vector<uint32_t>& cps, float maxWidth) {
    std::vector<Line> lines;
    auto push = [&](size_t begin, size_t end) {
        while (end > begin && cps[end - 1] == ' ') --end;
        lines.push_back({begin, end, Width(font, atlas, cps, begin, end)});
    };
    size_t start = 0;
    // The test includes the end of the text, so "a\n" gives two lines and empty text gives one
    // blank line. LayoutText relies on never getting zero lines.
    while (start <= cps.size()) {
        size_t stop = start;
        while (stop < cps.size() && cps[stop] != '\n') ++stop;
        if (maxWidth <= 0.0f) {
            push(start, stop);
        } else {
            // The loop body runs at least once, which keeps an empty paragraph as a blank line.
            size_t lineBegin = start;
            do {
                // Take whole words while they fit; the first word is always taken.
                size_t cut = lineBegin;
                while (cut < stop) {
                    size_t wordEnd = cut;
                    while (wordEnd < stop && cps[wordEnd] == ' ') ++wordEnd;
                    while (wordEnd < stop && cps[wordEnd] != ' ') ++wordEnd;
                    // With glyphs 1 em wide and a limit of 5, "aa bb cc" takes "aa bb" (5) and
                    // stops before "cc" (8).
                    if (cut > lineBegin && Width(font, atlas, cps, lineBegin, wordEnd) > maxWidth) break;
                    cut = wordEnd;
                }
                // Only a first word can be too wide, as later ones were measured before being
                // taken.
                if (Width(font, atlas, cps, lineBegin, cut) > maxWidth) {
                    // A word wider than the line: keep as many characters as fit (at least one).
                    size_t fit = lineBegin + 1;
                    while (fit < cut && Width(font, atlas, cps, lineBegin, fit + 1) <= maxWidth) ++fit;
                    // At least one character is consumed, so the loop advances even when the box
                    // is narrower than a glyph.
                    cut = fit;
                }
                push(lineBegin, cut);
                // Spaces at a wrap belong to neither line; the next one starts at a word.
                lineBegin = cut;
                while (lineBegin < stop && cps[lineBegin] == ' ') ++lineBegin;
            } while (lineBegin < stop);
        }
        start = stop + 1;
    }
    return lines;
}

}  // namespace

void LayoutText(const Font& font, std::string_view text, const TextStyle& style, glm::vec2 boxMin,
                glm::vec2 boxSize, float pixelsPerUnit, TextLayout& out) {
    out.glyphs.clear();
    out.lineCount = 0;
    out.extent = {0.0f, 0.0f};
    out.size = style.size;
    out.atlas = nullptr;
    // Leaves an empty layout with a null atlas, which EmitText skips.
    if (style.size <= 0.0f) return;
    std::vector<uint32_t> cps = DecodeUtf8(text);
    const FontAtlas* atlas = &font.AtlasFor(style.size * pixelsPerUnit);
    float lineStep = font.lineHeight() * style.lineSpacing;

    float size = style.size;
    std::vector<Line> lines;
    // The count bounds the work. Wrapped text loses at most a tenth per pass, so it ends no
    // smaller than 0.9 to the power of 12, about 28 percent of the size asked for.
    for (int attempt = 0; attempt < 12; ++attempt) {
        // The box width becomes ems: 300 units at size 50 is 6 ems, and more words fit as the size
        // drops. Zero turns wrapping off.
        lines = BreakLines(font, *atlas, cps, style.wrap ? boxSize.x / size : 0.0f);
        float widest = 0.0f;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        float height = font.ascent() + font.descent() + lineStep * static_cast<float>(lines.size() - 1);
        out.extent = glm::vec2(widest, height) * size;
        if (!style.shrinkToFit || (out.extent.x <= boxSize.x + 1e-3f && out.extent.y <= boxSize.y + 1e-3f)) break;
        // The tighter direction decides. Unwrapped text scales evenly, so 600 units in a box of
        // 300 need a single step of about one half.
        float ratio = std::min(out.extent.x > boxSize.x ? boxSize.x / out.extent.x : 1.0f,
                               out.extent.y > boxSize.y ? boxSize.y / out.extent.y : 1.0f);
        // Wrapped text reflows as it shrinks, so approach the fit in steps.
        size *= style.wrap ? std::max(ratio, 0.9f) : ratio * 0.999f;
        if (size < 1e-3f) break;
    }
    out.size = size;
    out.lineCount = static_cast<int>(lines.size());
    // Shrinking may call for another atlas; the line breaks stay valid because widths come from
    // the font, per em.
    if (size != style.size) atlas = &font.AtlasFor(size * pixelsPerUnit);
    out.atlas = &atlas->image;

    float n = static_cast<float>(lines.size());
    float firstBaseline = 0.0f;
    switch (style.vertical) {
        case VAlign::Top: firstBaseline = boxMin.y + font.ascent() * size; break;
        case VAlign::Middle:
            // The block runs from the top of the first line's capitals to the last baseline. With
            // capitals 0.7, step 1.2, two lines, size 50 and a box 200 high, it is 95 tall and the
            // baselines fall at 87.5 and 147.5, leaving 52.5 above and below.
            firstBaseline = boxMin.y + boxSize.y * 0.5f - (font.capHeight() + lineStep * (n - 1.0f)) * size * 0.5f +
                            font.capHeight() * size;
            break;
        case VAlign::Bottom: firstBaseline = boxMin.y + boxSize.y - font.descent() * size - lineStep * (n - 1.0f) * size; break;
    }

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float width = line.width * size;
        float x = boxMin.x;
        if (style.horizontal == HAlign::Center) x += (boxSize.x - width) * 0.5f;
        if (style.horizontal == HAlign::Right) x += boxSize.x - width;
        float baseline = firstBaseline + lineStep * size * static_cast<float>(li);
        for (size_t i = line.begin; i < line.end; ++i) {
            uint32_t c = Shown(*atlas, cps[i]);
            // Glyphs without an area, such as a space, add no quad but still move the pen.
            if (const Glyph* g = atlas->Find(c); g && g->boxMax.x > g->boxMin.x) {
                glm::vec2 pen{x, baseline};
                out.glyphs.push_back({pen + g->boxMin * size, pen + g->boxMax * size, g->uvMin, g->uvMax});
            }
            x += font.Advance(c) * size;
            // Must match the kerning in Width, or centred and right-aligned lines would be off.
            if (i + 1 < line.end) x += font.Kerning(c, Shown(*atlas, cps[i + 1])) * size;
        }
    }
}

void EmitText(const TextLayout& layout, const Affine2& toScreen, glm::vec2 offset, Color color,
              const glm::vec4& clip, DrawList2D& out) {
    if (!layout.atlas || color.a <= 0.0f) return;
    for (const PlacedGlyph& g : layout.glyphs) {
        glm::vec2 lo = g.min + offset, hi = g.max + offset;
        Quad2D q;
        // Corners and atlas coordinates go round in the same order from the minimum corner;
        // transforming all four lets the text rotate or skew.
        q.corners = {toScreen.Apply(lo), toScreen.Apply({hi.x, lo.y}), toScreen.Apply(hi), toScreen.Apply({lo.x, hi.y})};
        q.uvs = {g.uvMin, glm::vec2{g.uvMax.x, g.uvMin.y}, g.uvMax, glm::vec2{g.uvMin.x, g.uvMax.y}};
        q.color = color;
        q.image = layout.atlas;
        q.clip = clip;
        out.quads.push_back(q);
    }
}

}  // namespace tt
