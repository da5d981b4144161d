// Font: a TrueType font with glyph atlases baked on first use at a few pixel sizes (ASCII,
// Latin-1 and a few typographic marks). Text asks for the atlas nearest its on-screen size and
// scales the glyphs from there. Metrics are per em: multiply by the font size.
// The default font is Comfortaa Bold (fonts-comfortaa), falling back to the content's own copy
// of it (kContentFont) and then to DejaVu Sans Bold. Every font file is checked
// (FontCheck) before stb_truetype reads it: a damaged one is a ContentError, never a crash.
// Depends on: Image, glm, FontCheck, stb_truetype (in the .cpp only).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Image.h"

namespace tt {

struct Glyph {
    glm::vec2 boxMin{0.0f};  // quad's top-left relative to the pen on the baseline, per em, y down
    glm::vec2 boxMax{0.0f};  // its bottom-right
    glm::vec2 uvMin{0.0f};   // atlas coordinates of the quad's top-left
    glm::vec2 uvMax{0.0f};   // and bottom-right
};

struct FontAtlas {
    int bakeSize = 0;                              // pixels per em the glyphs were rasterised at
    Image image;                                   // white, coverage in alpha
    std::unordered_map<uint32_t, Glyph> glyphs;    // by code point

    const Glyph* Find(uint32_t codePoint) const {
        auto it = glyphs.find(codePoint);
        return it == glyphs.end() ? nullptr : &it->second;
    }
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The font shipped with the content, relative to the asset root.
    static constexpr const char* kContentFont = "fonts/Comfortaa-Bold.ttf";

    // Reads a .ttf file (an absolute path, or relative to the asset root); throws ContentError,
    // with the reason, for a file that cannot be read or is damaged.
    static std::shared_ptr<const Font> FromFile(const std::string& path);
    // The same for a font's bytes; `name` stands for the file in errors.
    static std::shared_ptr<const Font> FromBytes(std::vector<unsigned char> bytes, const std::string& name);
    // The first of `candidates` (absolute, or relative to the asset root) that exists and reads;
    // a damaged one is logged and passed over. nullptr (with an error line) when none does.
    static std::shared_ptr<const Font> FirstUsable(const std::vector<std::string>& candidates);
    // The default font: the system's Comfortaa, else the content font, else the system's DejaVu.
    static std::shared_ptr<const Font> Default();

    float ascent() const { return ascent_; }    // baseline to the top of tall letters, per em
    float descent() const { return descent_; }  // baseline to the bottom of descenders, per em (positive)
    float lineHeight() const { return ascent_ + descent_ + lineGap_; }
    float capHeight() const { return capHeight_; }  // baseline to the top of capitals, per em

    // Horizontal advance of a code point, per em (the replacement glyph's for missing ones).
    float Advance(uint32_t codePoint) const;
    // Kerning between two code points, per em.
    float Kerning(uint32_t left, uint32_t right) const;
    // Whether the font has a glyph for the code point; text shows '?' for those it lacks.
    bool Has(uint32_t codePoint) const;
    // The atlas for text drawn at `pixelsPerEm` on screen, baked when first asked for.
    const FontAtlas& AtlasFor(float pixelsPerEm) const;

    std::string path;  // where the font was read from, for messages

private:
    struct Impl;  // keeps stb's types out of this header
    Font();
    // The glyph index of a code point; 0 (the missing glyph) when the font has none.
    int GlyphOf(uint32_t codePoint) const;
    std::unique_ptr<Impl> impl_;                               // the stb font info over the file bytes
    float ascent_ = 0.8f, descent_ = 0.2f, lineGap_ = 0.0f, capHeight_ = 0.7f;  // per-em metrics, read once
    mutable std::unordered_map<uint32_t, float> advances_;     // per-em advances looked up so far
    mutable std::unordered_map<uint64_t, float> kerning_;      // per-em kerning of pairs looked up so far
    mutable std::map<int, std::unique_ptr<FontAtlas>> atlases_; // by bake size; stable addresses
};

}  // namespace tt
