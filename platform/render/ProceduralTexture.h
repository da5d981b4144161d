// ProceduralTexture: textures generated at load from a few parameters, so the game ships no
// pictures for its patterns: noise, water caustics, fish scales, stripes, dots and gradients.
// Every pattern but the gradient tiles seamlessly when `frequency` is a whole number.
// Depends on: Image, Color, Reflect.
#pragma once
#include <array>

#include "platform/content/Reflect.h"
#include "platform/core/Color.h"
#include "platform/render/Image.h"

namespace tt {

enum class PatternKind { Noise, Caustics, Scales, Stripes, Dots, Gradient, Checker, Grid };

template <> struct EnumNames<PatternKind> {
    static constexpr std::array names{"noise", "caustics", "scales", "stripes", "dots", "gradient", "checker", "grid"};
};

struct TexturePattern {
    PatternKind kind = PatternKind::Noise;
    int size = 128;                           // width and height in pixels (8 to 2048)
    Color base{1, 1, 1, 1};                   // the background (gradient: top)
    Color accent{0.5f, 0.5f, 0.5f, 1};        // the pattern's own colour (gradient: bottom)
    float frequency = 4;                      // repeats across the texture (noise: base cells)
    float amount = 0.5f;                      // stripe width, dot size, caustic line width, scale rim, grid line width (0..1)
    int octaves = 4;                          // noise: layers of finer detail
    int seed = 1;                             // noise, caustics: which variant of the pattern
    bool diagonal = false;                    // stripes: run at 45 degrees instead of across

    static void Reflect(Fields<TexturePattern>& f) {
        f.Field("kind", &TexturePattern::kind)
            .Field("size", &TexturePattern::size)
            .Field("base", &TexturePattern::base)
            .Field("accent", &TexturePattern::accent)
            .Field("frequency", &TexturePattern::frequency)
            .Field("amount", &TexturePattern::amount)
            .Field("octaves", &TexturePattern::octaves)
            .Field("seed", &TexturePattern::seed)
            .Field("diagonal", &TexturePattern::diagonal);
    }
};

// Draws the pattern (size clamped to 8..2048).
Image GeneratePattern(const TexturePattern& pattern);

}  // namespace tt
