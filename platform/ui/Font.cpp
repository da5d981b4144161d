// The one translation unit that holds stb_truetype's implementation (static, so no other
// library's copy can clash with it).
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include "stb_truetype.h"

#include "platform/ui/Font.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"
#include "platform/core/Log.h"

namespace tt {

// `info` keeps a pointer into `data`, so `data` must not be changed or resized once stbtt_InitFont
// has run.
struct Font::Impl {
    std::vector<unsigned char> data;  // the whole file; stb reads it in place
    stbtt_fontinfo info{};            // tables found in `data`
    float emScale = 1.0f;             // font units -> em
};

namespace {

// Atlas sizes in pixels per em; neighbours differ by at most 1.5x so scaling stays crisp.
constexpr std::array<int, 7> kBakeSizes{16, 24, 32, 48, 64, 96, 128};
constexpr uint32_t kReplacement = '?';

// Code points beyond ASCII and Latin-1 that game text uses.
constexpr std::array<int, 9> kExtraCodePoints{0x2026, 0x2022, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x20AC};

// A file that cannot be opened and an empty one both give an empty vector, so the caller needs one
// test for both.
std::vector<unsigned char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Constructor and destructor are defined here because unique_ptr can only delete Impl where its
// type is complete.
Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<const Font> Font::FromFile(const std::string& file) {
    std::filesystem::path full = std::filesystem::path(file).is_absolute() ? std::filesystem::path(file) : Assets::PathOf(file);
    // The constructor is private, which make_shared cannot reach, hence the plain new.
    std::shared_ptr<Font> font(new Font());
    font->path = file;
    Impl& impl = *font->impl_;
    impl.data = ReadFile(full);
    if (impl.data.empty()) throw ContentError(file, "", "the font file cannot be read");
    int offset = stbtt_GetFontOffsetForIndex(impl.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.data.data(), offset))
        throw ContentError(file, "", "not a TrueType font");
    // The scale for one pixel per em is 1 / units per em: with 1000 units per em, an advance of
    // 600 becomes 0.6.
    impl.emScale = stbtt_ScaleForMappingEmToPixels(&impl.info, 1.0f);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &lineGap);
    font->ascent_ = static_cast<float>(ascent) * impl.emScale;
    // stb gives the descent as a negative height below the baseline; the sign is turned so that
    // lineHeight can add it.
    font->descent_ = static_cast<float>(-descent) * impl.emScale;
    font->lineGap_ = static_cast<float>(lineGap) * impl.emScale;
    int x0, y0, x1, y1;
    // When stb finds no box, capHeight_ keeps its default of 0.7.
    if (stbtt_GetCodepointBox(&impl.info, 'H', &x0, &y0, &x1, &y1)) font->capHeight_ = static_cast<float>(y1) * impl.emScale;
    return font;
}

std::shared_ptr<const Font> Font::Default() {
    // The search runs once, on the first call, and its result is kept even when it is nullptr: a
    // font installed later is not noticed, and callers must expect null.
    static const std::shared_ptr<const Font> font = []() -> std::shared_ptr<const Font> {
        // The system's fonts, or, where there are none (a browser), the copy staged under the asset root.
        for (std::string candidate : {std::string("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"),
                                      std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
                                      (Assets::Root() / "fonts/Comfortaa-Bold.ttf").string()}) {
            // An absent candidate is passed over silently; one that exists but fails to load is
            // logged, and the next is tried.
            if (!std::filesystem::exists(candidate)) continue;
            try {
                return FromFile(candidate);
            } catch (const ContentError& e) {
                Log::Error(e.what());
            }
        }
        Log::Error("no default font: install fonts-comfortaa or fonts-dejavu-core; labels stay empty");
        return nullptr;
    }();
    return font;
}

bool Font::Has(uint32_t codePoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codePoint)) != 0;
}

float Font::Advance(uint32_t codePoint) const {
    // The result is stored under the code point asked for, not the one shown, so a missing
    // character is also looked up only once. This const method writes the cache without a lock, so
    // one font belongs to one thread at a time.
    auto it = advances_.find(codePoint);
    if (it != advances_.end()) return it->second;
    uint32_t shown = Has(codePoint) ? codePoint : kReplacement;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(shown), &advance, &bearing);
    float value = static_cast<float>(advance) * impl_->emScale;
    advances_[codePoint] = value;
    return value;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    // The left code point fills the high 32 bits, so the pair A, V has another key than V, A.
    uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    float value = static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                                   static_cast<int>(right))) *
                  impl_->emScale;
    kerning_[key] = value;
    return value;
}

const FontAtlas& Font::AtlasFor(float pixelsPerEm) const {
    int size = kBakeSizes.back();
    // Takes the first size that is at least 0.9 of the wanted one, allowing a slight enlargement:
    // 50 needs 45 and gets 48, while 54 needs 48.6 and gets 64. Above about 142 no size qualifies
    // and 128 stays.
    for (int candidate : kBakeSizes)
        if (static_cast<float>(candidate) >= pixelsPerEm * 0.9f) {
            size = candidate;
            break;
        }
    auto found = atlases_.find(size);
    if (found != atlases_.end()) return *found->second;

    auto atlas = std::make_unique<FontAtlas>();
    atlas->bakeSize = size;
    std::vector<int> extras(kExtraCodePoints.begin(), kExtraCodePoints.end());
    std::array<stbtt_pack_range, 3> ranges{};
    // 95 code points cover 32 to 126 and 96 cover 160 to 255; the control codes between them have
    // no glyphs to draw.
    std::vector<stbtt_packedchar> ascii(95), latin(96), extra(extras.size());
    // STBTT_POINT_SIZE makes stb measure the size per em rather than from ascent to descent, so
    // dividing by `size` below gives per-em values.
    ranges[0] = {STBTT_POINT_SIZE(static_cast<float>(size)), 32, nullptr, 95, ascii.data(), 0, 0};
    ranges[1] = {STBTT_POINT_SIZE(static_cast<float>(size)), 160, nullptr, 96, latin.data(), 0, 0};
    ranges[2] = {STBTT_POINT_SIZE(static_cast<float>(size)), 0, extras.data(), static_cast<int>(extras.size()),
                 extra.data(), 0, 0};

    // Grow the sheet until everything fits.
    std::vector<unsigned char> alpha;
    int width = 256, height = 256;
    for (;;) {
        alpha.assign(static_cast<size_t>(width) * height, 0);
        stbtt_pack_context pack{};
        // Stride 0 means tightly packed rows; the 2 pixels of padding keep filtered sampling from
        // picking up a neighbouring glyph.
        stbtt_PackBegin(&pack, alpha.data(), width, height, 0, 2, nullptr);
        stbtt_PackSetSkipMissingCodepoints(&pack, 1);
        int ok = stbtt_PackFontRanges(&pack, impl_->data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        if (ok || width >= 4096) break;
        // The sides double in turn, width first: 256 x 256, 512 x 256, 512 x 512 and so on; a try
        // 4096 wide is the last.
        if (height < width) height *= 2; else width *= 2;
    }

    atlas->image = Image(width, height);
    // Only the fourth byte of each pixel is written, the coverage; the colour stays as Image made
    // it.
    for (size_t i = 0; i < alpha.size(); ++i) atlas->image.pixels[i * 4 + 3] = alpha[i];
    float em = static_cast<float>(size);
    auto add = [&](uint32_t codePoint, const stbtt_packedchar& c) {
        // A skipped entry keeps its initial zeros. A space has no pixels either, but its advance
        // keeps it in the table.
        if (c.x1 <= c.x0 && c.xadvance == 0) return;  // skipped: not in the font
        Glyph g;
        g.boxMin = glm::vec2(c.xoff, c.yoff) / em;
        g.boxMax = glm::vec2(c.xoff2, c.yoff2) / em;
        // Texture coordinates depend on the final sheet size, so glyphs are added only after the
        // growing loop.
        g.uvMin = {static_cast<float>(c.x0) / static_cast<float>(width), static_cast<float>(c.y0) / static_cast<float>(height)};
        g.uvMax = {static_cast<float>(c.x1) / static_cast<float>(width), static_cast<float>(c.y1) / static_cast<float>(height)};
        atlas->glyphs[codePoint] = g;
    };
    for (uint32_t i = 0; i < 95; ++i) add(32 + i, ascii[i]);
    for (uint32_t i = 0; i < 96; ++i) add(160 + i, latin[i]);
    for (size_t i = 0; i < extras.size(); ++i) add(static_cast<uint32_t>(extras[i]), extra[i]);
    // Moving the unique_ptr leaves the atlas at the same address, so the reference stays valid,
    // and no atlas is ever removed from the map.
    const FontAtlas& result = *atlas;
    atlases_[size] = std::move(atlas);
    return result;
}

}  // namespace tt
