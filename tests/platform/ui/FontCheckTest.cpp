// Damaged fonts: cut short or with bytes changed at table offsets, each is refused with its
// reason before the glyph reader touches it, or (where the change is harmless) still bakes its
// atlas; a damaged system font gives way to the content font with a log line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/content/Assets.h"
#include "platform/content/ContentError.h"
#include "platform/core/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontCheck.h"

namespace tt::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// The file is read again on each call, so a caller gets its own copy to cut or change. A file that
// can't be opened gives an empty vector, while the helpers below index without bounds checks and
// need at least a whole table directory.
Bytes Shipped() {
    std::ifstream in(fs::path(TT_SOURCE_DIR) / "assets" / Font::kContentFont, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Font numbers are stored high byte first: bytes 0x01 0x02 read as 258. The result is 32 bits wide
// so that U32 can shift it up by 16 without losing anything. Both at and at + 1 must lie inside b.
uint32_t U16(const Bytes& b, size_t at) { return uint32_t{b[at]} << 8 | b[at + 1]; }
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) << 16 | U16(b, at + 2); }
// Writes high byte first, to match U16. Bits of v above the low 16 are dropped.
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = static_cast<unsigned char>(v >> 8);
    b[at + 1] = static_cast<unsigned char>(v);
}

// Both positions count from the start of the file. The record is kept as well because some damage
// goes into the directory entry and not into the table it describes.
struct Table {
    size_t record;  // where its directory record is
    size_t offset;  // where it starts
    size_t length;  // its bytes
};
// Walks the directory: a 12-byte header, then 16-byte records with the tag first, the offset at +
// 8 and the length at + 12. The third record (i = 2) starts at 44, so its offset is read at 56 - 4
// = 52 and its length at 56. A missing tag fails the test but does not stop it: the caller goes on
// with zeros.
Table Find(const Bytes& b, const char* tag) {
    for (size_t i = 0, n = U16(b, 4); i < n; ++i) {
        size_t at = 12 + 16 * i;
        // Tags are exactly four bytes with no terminator, so they are compared by count and not as
        // strings.
        if (std::equal(tag, tag + 4, b.begin() + static_cast<long>(at))) return {at, U32(b, at + 8), U32(b, at + 12)};
    }
    ADD_FAILURE() << "the shipped font has no " << tag;
    return {};
}
// Where glyph g's bytes start (the shipped font uses long or short loca, as head says).
size_t GlyphAt(const Bytes& b, uint32_t g) {
    const bool longLoca = U16(b, Find(b, "head").offset + 50) == 1;
    const size_t loca = Find(b, "loca").offset;
    // A short loca entry stores half the distance, hence the doubling: 0x0100 means 512 bytes into
    // glyf. A long entry is four bytes and holds the distance itself.
    return Find(b, "glyf").offset + (longLoca ? U32(b, loca + 4 * g) : U16(b, loca + 2 * g) * 2);
}
// The first glyph for which `pick` holds (given its contour count), or 0.
uint32_t FirstGlyph(const Bytes& b, const std::function<bool(int16_t)>& pick) {
    // maxp keeps the glyph count at + 4. loca has one entry more than that, which is why the loop
    // may ask for the place of g + 1 even at the last glyph. Two equal places mean a glyph without
    // data, such as a space, which has no contour count to give to pick.
    const uint32_t glyphs = U16(b, Find(b, "maxp").offset + 4);
    for (uint32_t g = 0; g < glyphs; ++g)
        if (GlyphAt(b, g) != GlyphAt(b, g + 1) && pick(static_cast<int16_t>(U16(b, GlyphAt(b, g))))) return g;
    // Glyph 0 can also be a real match, so a caller that must tell the two apart has to rule 0 out
    // itself.
    return 0;
}

// Reads the bytes as the game does; "" when they make a font whose atlas bakes.
std::string Load(const Bytes& bytes) {
    try {
        // Parsing alone does not reach every reader, so the atlas, an advance and a kerning pair
        // are asked for too. An exception of a type other than ContentError is not caught here and
        // fails the calling test.
        auto font = Font::FromBytes(bytes, "fonts/damaged.ttf");
        font->AtlasFor(16);
        font->Advance('A');
        font->Kerning('A', 'V');
        return "";
    } catch (const ContentError& e) {
        // The error has to carry the path given to FromBytes, so every refusal in these tests also
        // checks that the right file is named.
        EXPECT_EQ(e.file(), "fonts/damaged.ttf");
        return e.reason();
    }
}

TEST(FontCheck, TheShippedAndInstalledFontsPass) {
    EXPECT_EQ(Load(Shipped()), "");
    for (const char* folder : {"/usr/share/fonts/truetype/comfortaa", "/usr/share/fonts/truetype/dejavu"}) {
        // These folders depend on the machine, so a missing one is skipped and only the shipped
        // font is certain to be tested.
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // Every entry is handed to the checker directly, whatever its extension; an empty
            // string means it passed.
            EXPECT_EQ(CheckTrueType(bytes.data(), bytes.size()), "") << entry.path();
        }
    }
}

TEST(FontCheck, AFontCutShortIsRefusedWithItsReason) {
    const Bytes whole = Shipped();
    size_t lastEnd = 0;
    // Finds where the furthest table ends. The file may have padding after that point, so cutting
    // one byte off the file could leave all tables whole, whereas a cut at lastEnd - 1 takes a
    // byte from a table.
    for (size_t i = 0, n = U16(whole, 4); i < n; ++i) lastEnd = std::max<size_t>(lastEnd, U32(whole, 12 + 16 * i + 8) + U32(whole, 12 + 16 * i + 12));
    struct Case {
        size_t length;
        const char* reason;
    };
    // The lengths step through the stages of reading: 11 is one byte short of the header, 12 + 16
    // has room for one directory record where the font lists more, and the others keep the
    // directory but cut into table data.
    const Case cases[] = {
        {0, "too short for a font"},
        {11, "too short for a font"},
        {12 + 16, "the table directory runs past the end of the file"},
        {Find(whole, "glyf").offset + 1, "runs past the end of the file"},
        {whole.size() / 2, "runs past the end of the file"},
        {lastEnd - 1, "runs past the end of the file"},
    };
    for (const Case& c : cases) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<long>(c.length));
        EXPECT_THAT(Load(cut), ::testing::HasSubstr(c.reason)) << "cut at " << c.length;
    }
}

TEST(FontCheck, ChangedBytesAtTableOffsetsAreRefusedWithTheirReason) {
    const Bytes whole = Shipped();
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* reason;
    };
    // Each damage goes to a fixed field. A table count of 0xFFFF would need a directory of 12 + 16
    // * 65535 = 1048572 bytes. For the glyf length only the upper half is written, which already
    // makes it more than 2 billion. The 3420 in the glyph count case is the hmtx size of the
    // shipped font, so another font needs another number there.
    const Case cases[] = {
        {"table count", [](Bytes& b) { Put16(b, 4, 0xFFFF); }, "the table directory runs past the end of the file"},
        {"glyf length", [](Bytes& b) { Put16(b, Find(b, "glyf").record + 12, 0x7FFF); }, "the glyf table"},
        {"units per em", [](Bytes& b) { Put16(b, Find(b, "head").offset + 18, 0); }, "units per em 0"},
        {"loca format", [](Bytes& b) { Put16(b, Find(b, "head").offset + 50, 7); }, "unknown loca format 7"},
        {"metrics count", [](Bytes& b) { Put16(b, Find(b, "hhea").offset + 34, 0); }, "hhea: no horizontal metrics"},
        {"glyph count", [](Bytes& b) { Put16(b, Find(b, "maxp").offset + 4, 0xFFFF); }, "hmtx: 3420 bytes, fewer than"},
        {"a glyph's place",
         [](Bytes& b) {
             const bool longLoca = U16(b, Find(b, "head").offset + 50) == 1;
             // Entry 5 is both the start of glyph 5 and the end of glyph 4. It lies 20 bytes into
             // a long loca and 10 into a short one.
             const size_t at = Find(b, "loca").offset + (longLoca ? 4 : 2) * 5;
             for (size_t i = 0; i < (longLoca ? 4u : 2u); ++i) b[at + i] = 0xFF;
         },
         "loca: glyph"},
        {"cmap record",
         [](Bytes& b) {
             const size_t cmap = Find(b, "cmap").offset;
             // Subtable records are 8 bytes each from cmap + 4, with the offset in their second
             // half. All of them are changed, so the result does not depend on which subtable gets
             // chosen.
             for (size_t i = 0; i < U16(b, cmap + 2); ++i) Put16(b, cmap + 8 + 8 * i, 0x7FFF);
         },
         "cmap: a subtable starts past the end of its table"},
        {"glyph box",
         [](Bytes& b) {
             const size_t g = GlyphAt(b, FirstGlyph(b, [](int16_t contours) { return contours > 0; }));
             Put16(b, g + 2, 0x7FFF);  // xMin past xMax: a negative bitmap width
         },
         "a box whose minimum lies past its maximum"},
        {"contour ends",
         [](Bytes& b) {
             // Two contours are needed because the rule compares neighbours: the second end, at g
             // + 12, drops to 0 and falls below the first, at g + 10.
             const size_t g = GlyphAt(b, FirstGlyph(b, [](int16_t contours) { return contours >= 2; }));
             Put16(b, g + 12, 0);
         },
         "ends before the one before it"},
        {"a lone point off the curve",
         [](Bytes& b) {
             // The first simple glyph's first contour becomes one point, and that point off the curve.
             const size_t g = GlyphAt(b, FirstGlyph(b, [](int16_t contours) { return contours > 0; }));
             const size_t contours = U16(b, g);
             // Contour ends are the index of the last point, so an end of 0 leaves the first
             // contour with point 0 alone.
             Put16(b, g + 10, 0);
             // The flags follow the 10-byte glyph header, two bytes per contour end, a two-byte
             // instruction length and the instructions. With 2 contours and 30 instruction bytes
             // they start at g + 46.
             const size_t flags = g + 10 + 2 * contours + 2 + U16(b, g + 10 + 2 * contours);
             b[flags] = static_cast<unsigned char>(b[flags] & ~1u & ~8u);  // off the curve, not repeated
         },
         "contour 0 is one point off the curve"},
        {"composite part",
         [](Bytes& b) {
             const uint32_t composite = FirstGlyph(b, [](int16_t contours) { return contours < 0; });
             // ASSERT_NE returns from this lambda only, so the calling loop still goes on to Load
             // with the font unchanged.
             ASSERT_NE(composite, 0u) << "the shipped font has a composite glyph";
             // A part's record starts after the 10-byte header with its flags, and the glyph it
             // draws follows at + 12. Pointing that at the composite itself closes the loop.
             Put16(b, GlyphAt(b, composite) + 12, composite);
         },
         "a composite that contains itself"},
        {"composite scale",
         [](Bytes& b) {
             const uint32_t composite = FirstGlyph(b, [](int16_t contours) { return contours < 0; });
             const size_t g = GlyphAt(b, composite);
             // The flags decide the layout of what follows, so they are set before the values. The
             // other scale forms are cleared, which puts two 16-bit offsets at + 14 and + 16 and a
             // single scale at + 18. That scale counts in 1/16384, so 0x7FFF is about 1.9999.
             Put16(b, g + 10, (U16(b, g + 10) & ~0xC8u & ~1u) | 0x2u | 0x1u | 0x8u);  // word offsets and one scale
             Put16(b, g + 14, 0x7FFF);
             Put16(b, g + 16, 0x7FFF);
             Put16(b, g + 18, 0x7FFF);  // almost 2
         },
         "past the coordinate range"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one damage cannot hide behind the one before.
        Bytes damaged = whole;
        c.damage(damaged);
        EXPECT_THAT(Load(damaged), ::testing::HasSubstr(c.reason)) << c.what;
    }
}

// Every byte of the first 32 of each table set to 0xFF in turn, and to 0: the font is refused
// or reads safely (the sanitizer build and the font fuzz target look at the reads).
TEST(FontCheck, AnyChangedByteAtATableStartIsRefusedOrHarmless) {
    const Bytes whole = Shipped();
    size_t refused = 0, loaded = 0;
    for (size_t i = 0, n = U16(whole, 4); i < n; ++i) {
        const size_t offset = U32(whole, 12 + 16 * i + 8), length = U32(whole, 12 + 16 * i + 12);
        // A table shorter than 32 bytes is swept to its end and no further, so a change never
        // spills into its neighbour. A byte that already holds the value leaves the font as
        // shipped and counts as loaded.
        for (size_t k = 0; k < std::min<size_t>(length, 32); ++k)
            for (unsigned char value : {0xFF, 0x00}) {
                Bytes damaged = whole;
                damaged[offset + k] = value;
                (Load(damaged).empty() ? loaded : refused) += 1;
            }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_GT(loaded, 0u) << "bytes no reader looks at change nothing";
}

TEST(FontCheck, ADamagedFontGivesWayToTheNextWithALogLine) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tt-fontcheck-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Bytes cut = Shipped();
    cut.resize(cut.size() / 3);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the font is read back.
    std::ofstream(dir / "system.ttf", std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), static_cast<long>(cut.size()));
    Assets::SetRoot(fs::path(TT_SOURCE_DIR) / "assets");
    // Emptied first, so that a matching line can only come from the call below.
    Log::Clear();
    auto font = Font::FirstUsable({(dir / "system.ttf").string(), Font::kContentFont});
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->path, Font::kContentFont);
    bool logged = false;
    for (const auto& line : Log::Lines())
        logged = logged || line.text.find("system.ttf: /: damaged font") != std::string::npos;
    EXPECT_TRUE(logged) << "the damaged font is named in the log";
    // With no candidate left to fall back on, the result is null and not an exception.
    EXPECT_EQ(Font::FirstUsable({(dir / "system.ttf").string()}), nullptr);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tt::test
