// Utf8: decoding UTF-8 text into code points, and cutting it after a number of characters.
// Broken sequences decode as U+FFFD one byte at a time, so bad text never stops drawing.
// Depends on: nothing.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tt {

// Decodes the code point at `i` and moves `i` past it.
inline uint32_t NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[k])); };
    uint32_t c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        uint32_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

inline std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
    return out;
}

// The number of bytes that hold the first `characters` code points of `s` (all of it if shorter).
inline size_t Utf8PrefixBytes(std::string_view s, size_t characters) {
    size_t i = 0;
    for (size_t n = 0; n < characters && i < s.size(); ++n) NextCodePoint(s, i);
    return i;
}

inline size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); ++n) NextCodePoint(s, i);
    return n;
}

}  // namespace tt
