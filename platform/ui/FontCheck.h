// FontCheck: bounds checks of a TrueType file before stb_truetype reads it. stb trusts every
// offset and count in the file, so a flipped byte or a file cut short makes it read outside the
// bytes (or recurse for ever through a composite glyph that names itself). This walks what the
// glyph reader reads: the table directory, head, hhea, hmtx, maxp, the Unicode cmap subtables,
// loca against glyf, every glyph outline (contour ends, flags and coordinates inside the glyph's
// bytes, composite references, their nesting and their scaled coordinates), and the kerning of
// kern and GPOS pair adjustments, each against the bytes its table declares.
// Depends on: nothing but the standard library.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tt {

// "" when stb_truetype can read the font at offset 0 of `data` safely; otherwise the first
// fault found ("the glyf table ends past the end of the file").
std::string CheckTrueType(const uint8_t* data, size_t size);

}  // namespace tt
