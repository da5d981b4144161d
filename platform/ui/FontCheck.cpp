/*
 * Walks the tables of a TrueType file and reports the first fault as text, or an empty string when
 * it finds none. CheckTrueType wraps the data in a Bytes view, whose reads are checked against its
 * end, and runs a Checker over it. The order in Run matters: the directory leads to the tables,
 * the loca format and glyph count are needed to read the glyph offsets, and those offsets cut out
 * the outlines. Composite glyphs recurse through Outline, which keeps one result per glyph. A
 * fault throws Damage from however deep, so the checks return no error codes.
 */
#include "platform/ui/FontCheck.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace tt {
namespace {

constexpr int kMaxCompositeDepth = 8;          // nesting of composite glyphs; fonts use 1 or 2
constexpr size_t kMaxCompositeParts = 256;     // parts one composite glyph may gather in all

// The first fault found, thrown to the top of the check.
struct Damage {
    std::string why;
};
// Being noreturn, it lets callers go on as if the tested condition holds, as Table does when it
// uses `e` after its null test.
[[noreturn]] void Fail(std::string why) { throw Damage{std::move(why)}; }

// A stretch of the file: reads outside it are faults, not reads.
class Bytes {
public:
    // Only a view: the memory must outlive it and every part cut from it.
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t size() const { return size_; }
    // Subtracting avoids the wrap that offset + count could have with huge values. With size 10,
    // offset 8 and count 3, 3 is more than the 2 bytes left, so the answer is false; the first
    // test keeps the subtraction from going below zero.
    bool Has(size_t offset, size_t count) const { return offset <= size_ && count <= size_ - offset; }
    // The part from `offset` to the end; fails when `offset` lies past the end.
    Bytes From(size_t offset, std::string_view what) const {
        // An offset equal to the size passes and gives an empty view, in which the first read
        // fails.
        if (offset > size_) Fail(std::string(what) + " starts past the end of its table");
        return {data_ + offset, size_ - offset};
    }
    Bytes Part(size_t offset, size_t length, std::string_view what) const {
        if (!Has(offset, length)) Fail(std::string(what) + " runs past the end of its table");
        // The new view ends after `length` bytes, so a later read that leaves the table fails even
        // if the file goes on.
        return {data_ + offset, length};
    }
    void Need(size_t offset, size_t count, std::string_view what) const {
        if (!Has(offset, count)) Fail(std::string(what) + " runs past the end of its table");
    }
    uint8_t U8(size_t at) const {
        Need(at, 1, "a byte");
        return data_[at];
    }
    uint16_t U16(size_t at) const {
        Need(at, 2, "a value");
        // Font files are big-endian: the bytes 1, 2 read as 258.
        return static_cast<uint16_t>(data_[at] << 8 | data_[at + 1]);
    }
    int16_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at) const {
        Need(at, 4, "a value");
        // Each byte is widened before its shift, because a top byte of 128 or more shifted by 24
        // would not fit a signed int.
        return static_cast<uint32_t>(data_[at]) << 24 | static_cast<uint32_t>(data_[at + 1]) << 16 |
               static_cast<uint32_t>(data_[at + 2]) << 8 | data_[at + 3];
    }

private:
    const uint8_t* data_;
    size_t size_;
};

// The coordinates a glyph's outline reaches once stb has stored them (16-bit), for composites.
struct Extent {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Tells a glyph without points from one whose only point is the origin.
    bool empty = true;
    void Add(float x, float y) {
        // The first point replaces the zeros. Otherwise a glyph starting at x = 100 would seem to
        // reach back to 0.
        if (empty) {
            minX = maxX = x;
            minY = maxY = y;
            empty = false;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

// Holds what one run over one file has learnt. Run appends to tables_, so each Checker is for a
// single run.
class Checker {
public:
    explicit Checker(Bytes file) : file_(file) {}

    void Run() {
        ReadDirectory();
        // The 54 bytes asked for here cover the reads at 18 and 50 below.
        Bytes head = Table("head", 54);
        if (uint16_t unitsPerEm = head.U16(18); unitsPerEm < 16 || unitsPerEm > 16384)
            Fail("head: units per em " + std::to_string(unitsPerEm) + " is not from 16 to 16384");
        // Must be known before CheckLocations, since it decides whether loca entries take 2 or 4
        // bytes.
        locFormat_ = head.S16(50);
        if (locFormat_ != 0 && locFormat_ != 1) Fail("head: unknown loca format " + std::to_string(locFormat_));
        numGlyphs_ = Table("maxp", 6).U16(4);
        if (numGlyphs_ == 0) Fail("maxp: the font has no glyphs");
        CheckMetrics();
        CheckLocations();
        CheckCmap();
        // Sized once, before the walk: Outline hands out references into this vector while it
        // recurses, and growing it would break them.
        shapes_.assign(numGlyphs_, {});
        // Each glyph is walked from depth 0, including those that no character maps to, since
        // composites refer to glyphs by index.
        for (uint32_t g = 0; g < numGlyphs_; ++g) Outline(g, 0);
        CheckKern();
        CheckGpos();
    }

private:
    struct Entry {
        uint32_t tag;     // four letters
        uint32_t offset;  // from the start of the file
        uint32_t length;  // in bytes
    };

    // Packs four letters in file order, so the result compares directly with U32: "head" becomes
    // 0x68656164. The string must have at least four characters.
    static uint32_t Tag(const char* t) {
        return static_cast<uint32_t>(t[0]) << 24 | static_cast<uint32_t>(t[1]) << 16 | static_cast<uint32_t>(t[2]) << 8 |
               static_cast<uint32_t>(t[3]);
    }

    void ReadDirectory() {
        if (file_.size() < 12) Fail("the file is too short for a font (" + std::to_string(file_.size()) + " bytes)");
        const uint32_t version = file_.U32(0);
        if (version == Tag("OTTO")) Fail("an OpenType font with CFF outlines, not TrueType outlines");
        if (version == Tag("ttcf")) Fail("a font collection, not a single font");
        if (version != 0x00010000u && version != Tag("true")) Fail("not a TrueType font");
        const uint16_t count = file_.U16(4);
        if (!file_.Has(12, size_t{16} * count)) Fail("the table directory runs past the end of the file");
        for (uint16_t i = 0; i < count; ++i) {
            // Records of 16 bytes follow the 12-byte header: tag, checksum, offset and length. The
            // checksum at byte 4 is not read.
            const size_t at = 12 + size_t{16} * i;
            Entry e{file_.U32(at), file_.U32(at + 8), file_.U32(at + 12)};
            // Holds for each entry, even of tables that are not looked at later, so cutting a
            // table out by its entry stays inside the file.
            if (!file_.Has(e.offset, e.length))
                Fail("the " + Name(e.tag) + " table (" + std::to_string(e.length) + " bytes at " + std::to_string(e.offset) +
                     ") runs past the end of the file (" + std::to_string(file_.size()) + " bytes)");
            tables_.push_back(e);
        }
    }

    static std::string Name(uint32_t tag) {
        std::string s;
        for (int shift = 24; shift >= 0; shift -= 8) {
            char c = static_cast<char>((tag >> shift) & 0xFF);
            // Bytes that do not print become '?', and padding spaces are dropped below, so the tag
            // "cvt " shows as "cvt".
            s += (c >= 32 && c < 127) ? c : '?';
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    // The first table of the tag, as stb finds it; nullptr-like (size 0, found false) when absent.
    const Entry* Find(const char* tag) const {
        // The pointer goes into tables_, which does not change once ReadDirectory has finished.
        const uint32_t t = Tag(tag);
        for (const Entry& e : tables_)
            if (e.tag == t) return &e;
        return nullptr;
    }
    Bytes Table(const char* tag, size_t atLeast) const {
        const Entry* e = Find(tag);
        // stb uses offset 0 to mean that a table is absent, so an entry with that offset counts as
        // absent here too.
        if (!e || e->offset == 0) Fail(std::string("the font has no ") + tag + " table");
        if (e->length < atLeast)
            Fail(std::string(tag) + ": " + std::to_string(e->length) + " bytes, fewer than its " + std::to_string(atLeast));
        return file_.Part(e->offset, e->length, tag);
    }

    void CheckMetrics() {
        const uint16_t longMetrics = Table("hhea", 36).U16(34);
        // Glyphs past the long metrics reuse the advance of the last one, so there must be at
        // least one.
        if (longMetrics == 0) Fail("hhea: no horizontal metrics");
        // The smaller of the two keeps numGlyphs_ - full from wrapping below zero when hhea counts
        // more metrics than there are glyphs.
        const size_t full = std::min<size_t>(longMetrics, numGlyphs_);
        // A long metric takes 4 bytes (advance and bearing), each further glyph 2 (bearing only):
        // 3 long metrics for 10 glyphs need 12 + 14 = 26 bytes.
        const size_t need = 4 * full + 2 * (numGlyphs_ - full);
        Bytes hmtx = Table("hmtx", 0);
        if (hmtx.size() < need)
            Fail("hmtx: " + std::to_string(hmtx.size()) + " bytes, fewer than the " + std::to_string(need) + " its glyphs need");
    }

    void CheckLocations() {
        // One entry more than there are glyphs, because glyph g runs from entry g to entry g + 1.
        loca_ = Table("loca", (size_t{numGlyphs_} + 1) * (locFormat_ == 0 ? 2 : 4));
        glyf_ = Table("glyf", 0);
        uint32_t previous = 0;
        for (uint32_t g = 0; g <= numGlyphs_; ++g) {
            const uint32_t at = Location(g);
            // Offsets that never fall keep the length `end - start` in Outline from wrapping.
            // Equal offsets are allowed and mean an empty glyph.
            if (at < previous) Fail("loca: glyph " + std::to_string(g) + " starts before the glyph before it");
            if (at > glyf_.size()) Fail("loca: glyph " + std::to_string(g) + " starts past the end of glyf");
            previous = at;
        }
    }
    // The short format stores half the offset: an entry of 50 means byte 100.
    uint32_t Location(uint32_t g) const { return locFormat_ == 0 ? uint32_t{loca_.U16(2 * g)} * 2 : loca_.U32(4 * g); }

    // Every subtable stb may choose (Unicode, or Microsoft's Unicode encodings), whichever it takes.
    void CheckCmap() {
        Bytes cmap = Table("cmap", 4);
        const uint16_t count = cmap.U16(2);
        cmap.Need(4, size_t{8} * count, "cmap: the encoding records");
        bool any = false;
        for (uint16_t i = 0; i < count; ++i) {
            const uint16_t platform = cmap.U16(4 + 8 * i), encoding = cmap.U16(6 + 8 * i);
            if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
            any = true;
            // The view runs to the end of cmap for now, because where a subtable keeps its length
            // depends on its format.
            CheckSubtable(cmap.From(cmap.U32(8 + 8 * i), "cmap: a subtable"));
        }
        if (!any) Fail("cmap: no Unicode subtable");
    }

    void CheckSubtable(Bytes sub) {
        const uint16_t format = sub.U16(0);
        // Cuts the subtable to its own stated length, so the checks that follow measure against
        // that and not against the rest of cmap.
        auto bounded = [&](size_t length) { return sub.Part(0, length, "cmap: a format " + std::to_string(format) + " subtable"); };
        switch (format) {
        case 0: {
            const uint16_t length = sub.U16(2);
            // The codes follow a 6-byte header, so a shorter length would leave a negative number
            // of them.
            if (length < 6) Fail("cmap: a format 0 subtable shorter than its header");
            bounded(length);
            return;
        }
        case 4: {
            Bytes t = bounded(sub.U16(2));
            // The header stores these values doubled, except the selector. For 39 segments it
            // holds 78, 64, 5 and 14, giving 39, 32, 5 and 7 here.
            const uint16_t segCount = t.U16(6) / 2, searchRange = t.U16(8) / 2, selector = t.U16(10), shift = t.U16(12) / 2;
            if (segCount == 0) Fail("cmap: a format 4 subtable without segments");
            // The binary search stays inside the segments only when its header agrees with the count.
            uint16_t power = 1, log = 0;
            while (power * 2 <= segCount) power *= 2, ++log;
            // The range is the largest power of two within the count, the selector its exponent
            // and the shift the remainder: 39 segments need 32, 5 and 7.
            if (searchRange != power || selector != log || shift != segCount - power)
                Fail("cmap: a format 4 subtable whose search header does not fit its " + std::to_string(segCount) + " segments");
            // Four arrays of 2 bytes per segment, with 2 spare bytes after the first. For 39
            // segments they start at 14, 94, 172 and 250.
            const size_t ends = 14, starts = ends + 2 * size_t{segCount} + 2, deltas = starts + 2 * size_t{segCount},
                         ranges = deltas + 2 * size_t{segCount};
            // The range offsets come last, so room for them means room for the three arrays before
            // them.
            t.Need(ranges, 2 * size_t{segCount}, "cmap: the format 4 segments");
            for (size_t s = 0; s < segCount; ++s) {
                const uint16_t end = t.U16(ends + 2 * s), start = t.U16(starts + 2 * s), rangeOffset = t.U16(ranges + 2 * s);
                // With offset 0 the glyph comes from the delta alone, and a segment that ends
                // before it starts holds no character; neither reads the glyph array.
                if (rangeOffset == 0 || end < start) continue;
                // The offset counts from the position of its own entry, not from the start of the
                // subtable. A segment from 65 to 90 then needs 26 glyphs, or 52 bytes.
                t.Need(ranges + 2 * s + rangeOffset, 2 * (size_t{end} - start + 1), "cmap: a format 4 glyph array");
            }
            return;
        }
        case 6: {
            Bytes t = bounded(sub.U16(2));
            // The count at byte 8 gives the number of 2-byte glyph indices after the 10-byte
            // header.
            t.Need(10, 2 * size_t{t.U16(8)}, "cmap: the format 6 glyph array");
            return;
        }
        case 12:
        case 13: {
            // These formats have a 32-bit length at byte 4, and groups of 12 bytes from byte 16.
            Bytes t = bounded(sub.U32(4));
            t.Need(16, 12 * size_t{t.U32(12)}, "cmap: the format " + std::to_string(format) + " groups");
            return;
        }
        default:
            Fail("cmap: a Unicode subtable of format " + std::to_string(format) + ", which the glyph reader cannot read");
        }
    }

    // What one glyph's check found, kept so composites that share parts check each once.
    struct Shape {
        bool checked = false;  // its outline has been walked
        int height = 0;        // composite levels below it (0: a simple glyph)
        Extent extent;         // the coordinates stb stores for it
    };

    // Checks glyph g's outline as stb walks it, `depth` composites down, and returns what it found.
    const Shape& Outline(uint32_t g, int depth) {
        // Static, so that a reference to it can be returned.
        static const Shape kNothing{};
        if (g >= numGlyphs_) return kNothing;  // stb draws nothing for it
        const std::string name = "glyph " + std::to_string(g);
        Shape& shape = shapes_[g];
        if (shape.checked) {
            // A glyph already checked may now be reached from further down, so the depth is tested
            // again: one with 3 levels below it passes at depth 5 but fails at depth 6, as 9 is
            // more than 8.
            if (depth + shape.height > kMaxCompositeDepth)
                Fail(name + ": composite glyphs nested deeper than " + std::to_string(kMaxCompositeDepth));
            return shape;
        }
        const uint32_t start = Location(g), end = Location(g + 1);
        // A glyph without an outline, such as a space, takes no bytes. Its extent stays empty.
        if (start == end) {
            shape.checked = true;
            return shape;
        }
        // Cut to this glyph's own bytes, so an outline that runs on into the next glyph fails.
        Bytes glyph = glyf_.Part(start, end - start, name);
        if (glyph.size() < 10) Fail(name + ": shorter than its header");
        // The atlas sizes the glyph's bitmap by this box: turned inside out it is a negative size.
        if (glyph.S16(2) > glyph.S16(6) || glyph.S16(4) > glyph.S16(8)) Fail(name + ": a box whose minimum lies past its maximum");
        // A positive count means a simple glyph and a negative one a composite. With 0 neither
        // branch runs, and the extent stays empty.
        const int16_t contours = glyph.S16(0);
        Extent extent;
        int height = 0;
        if (contours > 0) {
            const size_t ends = 10;
            // The 2 extra bytes are the instruction length, which is read right after the contour
            // ends.
            glyph.Need(ends, 2 * size_t(contours) + 2, name + ": the contour ends");
            int last = -1;
            for (int c = 0; c < contours; ++c) {
                const int e = glyph.U16(ends + 2 * c);
                // Ends must rise strictly, so each contour has at least one point. Starting `last`
                // at -1 lets the first contour end at point 0.
                if (e <= last) Fail(name + ": contour " + std::to_string(c) + " ends before the one before it");
                last = e;
            }
            const size_t points = static_cast<size_t>(last) + 1;
            size_t at = ends + 2 * size_t(contours);
            at += 2 + glyph.U16(at);  // the instructions
            std::vector<uint8_t> flags(points);
            for (size_t i = 0; i < points;) {
                const uint8_t f = glyph.U8(at++);
                size_t repeat = 1;
                // Bit 8 says that the next byte counts further points with the same flags: 9
                // followed by 3 fills four points. The loop below stops at the last point, even if
                // the count goes on.
                if (f & 8) repeat += glyph.U8(at++);
                for (size_t r = 0; r < repeat && i < points; ++r) flags[i++] = f;
            }
            // stb starts a contour that begins off the curve from its next point: a contour of
            // that one point alone would send it past the glyph's points.
            for (int c = 0, first = 0; c < contours; ++c) {
                const int e = glyph.U16(ends + 2 * c);
                if (e == first && !(flags[static_cast<size_t>(first)] & 1))
                    Fail(name + ": contour " + std::to_string(c) + " is one point off the curve");
                first = e + 1;
            }
            std::vector<int16_t> xs(points), ys(points);
            // All x changes come before all y changes, so `at` runs on from one axis to the next.
            for (int axis = 0; axis < 2; ++axis) {
                const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
                // The sum cannot overflow 32 bits: 65536 points, the most there can be, of -32768
                // each give exactly the lowest value.
                int32_t v = 0;
                for (size_t i = 0; i < points; ++i) {
                    if (flags[i] & shortBit) {
                        const uint8_t d = glyph.U8(at++);
                        // For a one-byte change the second flag is its sign: 5 means +5 with it
                        // and -5 without.
                        v += (flags[i] & sameBit) ? d : -d;
                    } else if (!(flags[i] & sameBit)) {
                        v += glyph.S16(at);
                        at += 2;
                    }
                    (axis == 0 ? xs : ys)[i] = static_cast<int16_t>(v);  // stb stores 16 bits
                }
            }
            // Control points off the curve count too, so the extent may be larger than the drawn
            // shape, but not smaller.
            for (size_t i = 0; i < points; ++i) extent.Add(xs[i], ys[i]);
        } else if (contours < 0) {
            // A composite: parts by glyph index, each moved and scaled; stb recurses through them.
            if (depth >= kMaxCompositeDepth) Fail(name + ": composite glyphs nested deeper than " + std::to_string(kMaxCompositeDepth));
            size_t at = 10;
            bool more = true;
            for (size_t parts = 0; more; ++parts) {
                if (parts >= kMaxCompositeParts) Fail(name + ": more than " + std::to_string(kMaxCompositeParts) + " parts");
                const uint16_t f = glyph.U16(at), child = glyph.U16(at + 2);
                at += 4;
                if (!(f & 2)) Fail(name + ": a composite part placed by matching points, which the glyph reader cannot do");
                // Scale and rotation in m[0] to m[3], the move in m[4] and m[5]; it starts as no
                // change at all.
                float m[6] = {1, 0, 0, 1, 0, 0};
                // Bit 1 selects 16-bit moves; otherwise they are single signed bytes, so 255 means
                // -1.
                if (f & 1) {
                    m[4] = glyph.S16(at), m[5] = glyph.S16(at + 2);
                    at += 4;
                } else {
                    m[4] = static_cast<int8_t>(glyph.U8(at)), m[5] = static_cast<int8_t>(glyph.U8(at + 1));
                    at += 2;
                }
                // Signed numbers with 14 fraction bits: 16384 is 1.0 and 8192 is 0.5.
                auto f2dot14 = [&](size_t a) { return static_cast<float>(glyph.S16(a)) / 16384.0f; };
                // The flags choose one scale for both axes, one per axis, or a full 2 x 2 matrix.
                // The first that is set decides how many bytes are read, and so where the next
                // part begins.
                if (f & 8) {
                    m[0] = m[3] = f2dot14(at);
                    at += 2;
                } else if (f & 64) {
                    m[0] = f2dot14(at), m[3] = f2dot14(at + 2);
                    at += 4;
                } else if (f & 128) {
                    m[0] = f2dot14(at), m[1] = f2dot14(at + 2), m[2] = f2dot14(at + 4), m[3] = f2dot14(at + 6);
                    at += 8;
                }
                // path_ holds the composites above g but not yet g itself, so g is compared
                // separately. This must come before the call, since a glyph still being walked is
                // not marked as checked and would be entered again.
                if (child == g || std::find(path_.begin(), path_.end(), child) != path_.end())
                    Fail(name + ": a composite that contains itself (through glyph " + std::to_string(child) + ")");
                // A fault below skips the matching pop, which does no harm because it ends the
                // whole run.
                path_.push_back(g);
                const Shape& part = Outline(child, depth + 1);
                path_.pop_back();
                height = std::max(height, part.height + 1);
                const Extent inner = part.extent;
                // A part without points adds nothing to the extent. The flag for further parts
                // must be read here as well, because `continue` skips the line at the end of the
                // loop.
                if (inner.empty) {
                    more = f & 32;
                    continue;
                }
                // stb scales each part and stores it in 16 bits: the result must fit.
                const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
                // Scaling, turning and moving keep the extremes of a box at its corners, so four
                // corners stand for all its points.
                for (float x : {inner.minX, inner.maxX})
                    for (float y : {inner.minY, inner.maxY}) {
                        // stb multiplies the whole sum, the move included, by the length of the
                        // matrix row. At scale 0.5, x = 1000 moved by 100 gives 0.5 * (500 + 100)
                        // = 300.
                        const float px = sx * (m[0] * x + m[2] * y + m[4]), py = sy * (m[1] * x + m[3] * y + m[5]);
                        if (!(std::abs(px) <= 32767.0f && std::abs(py) <= 32767.0f))
                            Fail(name + ": a composite part moved or scaled past the coordinate range");
                        // Conversion to 16 bits drops the fraction, so the extent drops it too,
                        // and outer composites start from the stored values.
                        extent.Add(std::trunc(px), std::trunc(py));
                    }
                more = f & 32;
            }
        }
        // Written only when the whole glyph has passed, so `checked` also means that all its parts
        // were walked.
        shape = {true, height, extent};
        return shape;
    }

    // The kern table's first subtable, as far as stb reads it.
    void CheckKern() {
        const Entry* e = Find("kern");
        // Kerning is optional: a font without this table passes.
        if (!e || e->offset == 0) return;
        if (Find("GPOS") && Find("GPOS")->offset != 0) return;  // stb then reads GPOS only
        Bytes kern = file_.Part(e->offset, e->length, "kern");
        // Goes on only with at least one subtable whose coverage value is 1, the horizontal format
        // 0 kind; stb ignores others.
        if (kern.U16(2) < 1 || kern.U16(8) != 1) return;
        // The pair count is at byte 10, and each pair from byte 18 takes 6 bytes: two glyphs and a
        // value.
        kern.Need(18, 6 * size_t{kern.U16(10)}, "kern: the pairs");
    }

    // The pair adjustment lookups of GPOS, as far as stb reads them.
    void CheckGpos() {
        const Entry* e = Find("GPOS");
        if (!e || e->offset == 0) return;
        Bytes gpos = file_.Part(e->offset, e->length, "GPOS");
        if (gpos.U16(0) != 1 || gpos.U16(2) != 0) return;  // a version stb leaves alone
        Bytes list = gpos.From(gpos.U16(8), "GPOS: the lookup list");
        const uint16_t lookups = list.U16(0);
        for (uint16_t i = 0; i < lookups; ++i) {
            // Each level counts its offsets from its own parent: lookups from the list, subtables
            // from their lookup.
            Bytes lookup = list.From(list.U16(2 + 2 * i), "GPOS: a lookup");
            const uint16_t type = lookup.U16(0), subtables = lookup.U16(4);
            // Type 2 is pair adjustment, the kind that holds kerning.
            if (type != 2) continue;
            for (uint16_t s = 0; s < subtables; ++s) CheckPairAdjustment(lookup.From(lookup.U16(6 + 2 * s), "GPOS: a pair adjustment"));
        }
    }

    void CheckPairAdjustment(Bytes table) {
        const uint16_t format = table.U16(0);
        long maxCoverage = CoverageTop(table.From(table.U16(2), "GPOS: a coverage table"));
        if (maxCoverage < 0) return;  // stb skips the subtable
        if (format != 1 && format != 2) return;
        // Format 4 is a horizontal advance alone, and the second glyph has no value, so each pair
        // has a single 2-byte value. The sizes below rest on that.
        if (table.U16(4) != 4 || table.U16(6) != 0) return;  // value formats stb does not read
        if (format == 1) {
            const uint16_t sets = table.U16(8);
            // The coverage index of the left glyph picks its pair set, so the highest index must
            // be below the count: index 9 needs 10 sets.
            if (maxCoverage >= sets) Fail("GPOS: a pair adjustment covers more glyphs than it has pair sets");
            table.Need(10, 2 * size_t{sets}, "GPOS: the pair sets");
            for (uint16_t i = 0; i < sets; ++i) {
                Bytes set = table.From(table.U16(10 + 2 * i), "GPOS: a pair set");
                // After a 2-byte count, each record has 4 bytes: the second glyph and the value.
                set.Need(2, 4 * size_t{set.U16(0)}, "GPOS: a pair set's values");
            }
        } else {
            CheckClassDef(table.From(table.U16(8), "GPOS: a class definition"));
            CheckClassDef(table.From(table.U16(10), "GPOS: a class definition"));
            // A grid with one 2-byte value per pair of classes: 3 by 4 classes need 24 bytes from
            // byte 16.
            table.Need(16, 2 * size_t{table.U16(12)} * table.U16(14), "GPOS: the class pair values");
        }
    }

    // The highest coverage index the table can give (-1: a format stb does not read).
    static long CoverageTop(Bytes coverage) {
        const uint16_t format = coverage.U16(0);
        if (format == 1) {
            const uint16_t count = coverage.U16(2);
            coverage.Need(4, 2 * size_t{count}, "GPOS: a coverage table's glyphs");
            // Here the index is the glyph's place in the list. An empty list gives -1, so the
            // caller skips it too.
            return long{count} - 1;
        }
        if (format == 2) {
            const uint16_t count = coverage.U16(2);
            coverage.Need(4, 6 * size_t{count}, "GPOS: a coverage table's ranges");
            long top = -1;
            for (uint16_t r = 0; r < count; ++r) {
                const long first = coverage.U16(4 + 6 * r), last = coverage.U16(6 + 6 * r), index = coverage.U16(8 + 6 * r);
                // Indices run on through a range: glyphs 10 to 14 from index 3 end at 3 + 14 - 10
                // = 7. A range that ends before it starts holds no glyph and is left out.
                if (last >= first) top = std::max(top, index + last - first);
            }
            return top;
        }
        return -1;
    }

    static void CheckClassDef(Bytes def) {
        const uint16_t format = def.U16(0);
        // Format 1 lists a 2-byte class per glyph, while format 2 has 6-byte ranges. Other formats
        // pass without a check.
        if (format == 1) def.Need(6, 2 * size_t{def.U16(4)}, "GPOS: a class definition's classes");
        if (format == 2) def.Need(4, 6 * size_t{def.U16(2)}, "GPOS: a class definition's ranges");
    }

    Bytes file_;
    std::vector<Entry> tables_;
    int16_t locFormat_ = 0;
    uint32_t numGlyphs_ = 0;
    // Both views are empty until CheckLocations fills them, so a read before then would fail
    // rather than follow the null pointer.
    Bytes loca_{nullptr, 0};
    Bytes glyf_{nullptr, 0};
    std::vector<uint32_t> path_;      // the composites being walked, to catch one that holds itself
    std::vector<Shape> shapes_;       // per glyph, what its check found
};

}  // namespace

// The data is used only during the call, and the returned text is a copy of its own.
std::string CheckTrueType(const uint8_t* data, size_t size) {
    try {
        Checker(Bytes(data, size)).Run();
        return "";
    } catch (const Damage& d) {
        return d.why;
    }
}

}  // namespace tt
