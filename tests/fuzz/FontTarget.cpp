// Fuzz target: the bytes of a font file. The font check refuses what the glyph reader cannot
// read safely, with a reason; a font it lets through reads its metrics and bakes an atlas
// without a read outside its bytes (the sanitizer build watches) and with finite metrics.
#include <cmath>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/ui/Font.h"
#include "tests/fuzz/FuzzTargets.h"

namespace tt::fuzz {

int Font(const uint8_t* data, size_t size) {
    std::shared_ptr<const tt::Font> font;
    try {
        font = tt::Font::FromBytes(std::vector<unsigned char>(data, data + size), "fuzz/input.ttf");
    } catch (const ContentError& e) {
        FUZZ_CHECK(!e.reason().empty(), "a refusal without a reason");
        return 0;
    }
    FUZZ_CHECK(std::isfinite(font->lineHeight()), "a line height that is not finite");
    for (uint32_t c : {uint32_t{'A'}, uint32_t{'?'}, uint32_t{0xE9}, uint32_t{0x20AC}, uint32_t{0x1F600}, uint32_t{0xFFFFFFFF}}) {
        FUZZ_CHECK(std::isfinite(font->Advance(c)), "an advance that is not finite");
        FUZZ_CHECK(std::isfinite(font->Kerning(c, 'V')), "a kerning that is not finite");
    }
    const FontAtlas& atlas = font->AtlasFor(16);
    FUZZ_CHECK(atlas.image.width > 0, "an atlas without pixels");
    return 0;
}

}  // namespace tt::fuzz
