#include "platform/render/ProceduralTexture.h"

#include <stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace tt {
namespace {

float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float Fract(float x) { return x - std::floor(x); }

int Wrap(int i, int n) { return ((i % n) + n) % n; }

// A repeatable pseudo-random value in 0..1 for a cell and a seed.
float Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Layers of wrapping Perlin noise, in 0..1.
float Noise(float u, float v, const TexturePattern& p) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    int cells = std::clamp(static_cast<int>(std::lround(p.frequency)), 1, 256);
    // stb_perlin's tables wrap at 256 cells.
    for (int o = 0; o < std::clamp(p.octaves, 1, 8) && cells <= 256; ++o) {
        sum += amplitude * stb_perlin_noise3_wrap_nonpow2(u * cells, v * cells, 0.0f, cells, cells, 0,
                                                          static_cast<unsigned char>(p.seed + o));
        norm += amplitude;
        amplitude *= 0.5f;
        cells *= 2;
    }
    return std::clamp(0.5f + 0.5f * sum / norm * 1.6f, 0.0f, 1.0f);
}

// Bright lines where two wrapped Worley cells meet, the web of light under waves.
float Caustics(float u, float v, const TexturePattern& p, float pixel) {
    const int n = std::clamp(static_cast<int>(std::lround(p.frequency)), 1, 128);
    // Wrapping noise bends the cell edges into the wavy lines of real caustics.
    const int w = n * 2;
    const float x = u * n + 0.22f * stb_perlin_noise3_wrap_nonpow2(u * w, v * w, 0.5f, w, w, 0, static_cast<unsigned char>(p.seed));
    const float y = v * n + 0.22f * stb_perlin_noise3_wrap_nonpow2(u * w, v * w, 7.5f, w, w, 0, static_cast<unsigned char>(p.seed + 1));
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    float f1 = 1e9f, f2 = 1e9f;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int gx = cx + i, gy = cy + j;
            float px = gx + 0.15f + 0.7f * Hash(Wrap(gx, n), Wrap(gy, n), p.seed);
            float py = gy + 0.15f + 0.7f * Hash(Wrap(gx, n), Wrap(gy, n), p.seed + 101);
            float d = std::hypot(px - x, py - y);
            if (d < f1) {
                f2 = f1;
                f1 = d;
            } else if (d < f2) {
                f2 = d;
            }
        }
    const float width = 0.04f + 0.3f * p.amount;
    float line = 1.0f - Smooth(0.0f, width + pixel * n, f2 - f1);
    return line * line;
}

// Overlapping round scales in offset rows; each lower row lies over the one above it, and the
// scale's rim takes the accent colour.
float Scales(float u, float v, const TexturePattern& p, float pixel) {
    int cols = std::max(1, static_cast<int>(std::lround(p.frequency)));
    int rows = cols + (cols % 2);  // an even row count keeps the row offsets seamless
    const float x = u * cols, y = v * rows;
    const float radius = 0.72f;
    for (int r = static_cast<int>(std::floor(y)) + 1; r >= static_cast<int>(std::floor(y)) - 1; --r) {
        float shift = (Wrap(r, rows) % 2) * 0.5f;
        float cx = std::floor(x - shift + 0.5f) + shift;
        float d = std::hypot(x - cx, (y - r) * 1.15f);
        if (d < radius && y <= r + 0.05f) {
            float rim = Smooth(radius * (1.0f - 0.5f * p.amount), radius - pixel * cols, d);
            float shade = 0.2f * (1.0f - (r - y));  // lighter toward the free edge
            return std::clamp(rim + shade * (1.0f - rim), 0.0f, 1.0f);
        }
    }
    return 1.0f;
}

float Pattern(const TexturePattern& p, float u, float v, float pixel) {
    switch (p.kind) {
        case PatternKind::Noise: return Noise(u, v, p);
        case PatternKind::Caustics: return Caustics(u, v, p, pixel);
        case PatternKind::Scales: return Scales(u, v, p, pixel);
        case PatternKind::Stripes: {
            float s = Fract((p.diagonal ? u + v : v) * std::round(p.frequency));
            float w = std::clamp(p.amount, 0.0f, 1.0f) * 0.5f, edge = pixel * p.frequency;
            return Smooth(w + edge, w - edge, std::abs(s - 0.5f));
        }
        case PatternKind::Dots: {
            float n = std::round(p.frequency);
            float d = std::hypot(Fract(u * n) - 0.5f, Fract(v * n) - 0.5f);
            float r = std::clamp(p.amount, 0.0f, 1.0f) * 0.5f, edge = pixel * n;
            return Smooth(r + edge, r - edge, d);
        }
        case PatternKind::Gradient: return v;
        case PatternKind::Grid: {
            // Lines both ways, as the cords of a net: the accent on the lines, the base between.
            float n = std::round(p.frequency);
            float w = std::clamp(p.amount, 0.0f, 1.0f) * 0.5f, edge = pixel * n;
            float du = std::abs(Fract(u * n) - 0.5f), dv = std::abs(Fract(v * n) - 0.5f);
            return std::max(Smooth(0.5f - w - edge, 0.5f - w + edge, du), Smooth(0.5f - w - edge, 0.5f - w + edge, dv));
        }
        case PatternKind::Checker: {
            int n = static_cast<int>(std::round(p.frequency));
            return ((static_cast<int>(std::floor(u * n)) + static_cast<int>(std::floor(v * n))) & 1) ? 1.0f : 0.0f;
        }
    }
    return 0.0f;
}

// A channel in 0..1 to 0..255, rounding halves up as std::lround does, without its library call
// (the fraction of a non-negative float below 2^23 is exact).
uint8_t ToByte(float channel) {
    const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
    const int whole = static_cast<int>(scaled);
    return static_cast<uint8_t>(scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

// The pattern's shape, 0..1 per pixel before colouring, depends on everything but the two colours.
// Materials often share a shape in other colours (every scale skin, every striped fin), so the
// shapes drawn in this process are kept by their description and only coloured again. Shapes
// above kKeptSide are not kept, which bounds the memory to a few megabytes.
constexpr int kKeptSide = 256;

using ShapeKey = std::tuple<PatternKind, int, float, float, int, int, bool>;

const std::vector<float>& Shape(const TexturePattern& p, int size) {
    static std::map<ShapeKey, std::vector<float>> kept;
    static std::vector<float> unkept;
    ShapeKey key{p.kind, size, p.frequency, p.amount, p.octaves, p.seed, p.diagonal};
    if (size <= kKeptSide) {
        if (auto it = kept.find(key); it != kept.end()) return it->second;
    }
    std::vector<float> shape(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float pixel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            shape[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] =
                Pattern(p, (static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel, pixel);
    if (size <= kKeptSide) return kept.emplace(key, std::move(shape)).first->second;
    unkept = std::move(shape);
    return unkept;
}

}  // namespace

Image GeneratePattern(const TexturePattern& p) {
    const int size = std::clamp(p.size, 8, 2048);
    Image image(size, size);
    const std::vector<float>& shape = Shape(p, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float t = shape[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
            Color c = Color::Lerp(p.base, p.accent, t);
            uint8_t* px = image.At(x, y);
            px[0] = ToByte(c.r);
            px[1] = ToByte(c.g);
            px[2] = ToByte(c.b);
            px[3] = ToByte(c.a);
        }
    return image;
}

}  // namespace tt
