/*
 * Draws the built-in sprites from formulas. GenerateShape picks a shape by name, and apart from
 * the plain square each one goes through Render, which stores the shape function inside the image
 * and runs it only when the pixels are wanted. For each pixel that function returns a Sample, and
 * Render turns its distance, colour and alpha into four bytes. Distances are worked out in shape
 * units and multiplied by pixels per unit at the end, so edges stay one pixel soft whatever the
 * image size.
 */
#include "platform/ui/Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tt {
namespace {

constexpr float kPi = 3.14159265f;

// What a shape function says about one point: signed distance in pixels (negative inside),
// the colour there and an extra alpha factor.
struct Sample {
    float distance;
    glm::vec3 rgb{1.0f};
    float alpha = 1.0f;
};

// A size x size image drawn when first used; `fn` gets the pixel centre in shape units (-1..1,
// y up) and the number of pixels per unit. Coverage comes from the distance, one pixel wide.
Sprite Render(int size, float borderPixels, std::function<Sample(glm::vec2 p, float pixelsPerUnit)> fn) {
    Sprite s;
    s.image.width = s.image.height = size;
    s.border = glm::vec4(borderPixels);
    // size and fn are captured by value because the maker runs after Render has returned.
    s.image.maker = [size, fn = std::move(fn)](std::vector<uint8_t>& pixels) {
        pixels.assign(static_cast<size_t>(size) * size * 4, 255);
        float ppu = static_cast<float>(size) * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // For size 128, ppu is 64 and pixel (0, 0) maps to about (-0.992, 0.992): image
                // rows run down while shape y runs up.
                glm::vec2 p{(static_cast<float>(x) + 0.5f) / ppu - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) / ppu};
                Sample sm = fn(p, ppu);
                // A distance of 0 gives half coverage, -0.5 or less gives full and 0.5 or more
                // gives none.
                float coverage = std::clamp(0.5f - sm.distance, 0.0f, 1.0f) * std::clamp(sm.alpha, 0.0f, 1.0f);
                uint8_t* px = &pixels[(static_cast<size_t>(y) * size + x) * 4];
                // The colour is not multiplied by coverage, which keeps the alpha straight; adding
                // 0.5 rounds to the nearest byte.
                for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(std::clamp(sm.rgb[c], 0.0f, 1.0f) * 255.0f + 0.5f);
                px[3] = static_cast<uint8_t>(coverage * 255.0f + 0.5f);
            }
    };
    return s;
}

// Measures to a box shrunk by the radius, then takes the radius off again, which rounds the
// corners. The first term counts outside the shrunk box and the second inside. With half 1 and
// radius 0.625, the point (1, 0) gives 0.625 + 0 - 0.625 = 0, exactly on the edge.
float RoundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 pa = p - a, ba = b - a;
    // Clamping the projection to the ends gives round caps. The points a and b must differ, or
    // this divides by zero.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

// Exact distance to a five-pointed star, point up (after Inigo Quilez's formulation).
float Star5(glm::vec2 p, float r, float inner) {
    const glm::vec2 k1{0.809016994f, -0.587785252f};
    const glm::vec2 k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    // Each fold reflects points across a line through the centre. Together with the mirroring in x
    // they bring all ten half-edges onto one, so a single segment is left to measure.
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::fabs(p.x);
    p.y -= r;
    // The edge runs from the tip, now at the origin, to the notch. inner is the notch radius as a
    // share of r: 0.48 of 0.86 puts notches at about 0.41.
    glm::vec2 ba = inner * glm::vec2(-k1.y, k1.x) - glm::vec2(0.0f, 1.0f);
    float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    float side = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (side < 0.0f ? -1.0f : 1.0f);
}

Sample Flat(float distanceUnits, float ppu) { return {distanceUnits * ppu}; }

Sprite Pearl() {
    return Render(128, 0, [](glm::vec2 p, float ppu) {
        float r = glm::length(p);
        // Soft body shading, a pink-lavender rim and a sheen up and to the left.
        float body = 1.0f - 0.7f * r * r;
        // At the rim body has fallen to about 0.38, so the lavender end dominates there.
        glm::vec3 rgb = glm::mix(glm::vec3(0.78f, 0.75f, 0.9f), glm::vec3(1.0f, 0.99f, 0.97f), body);
        float sheen = std::exp(-glm::dot(p - glm::vec2(-0.32f, 0.36f), p - glm::vec2(-0.32f, 0.36f)) * 14.0f);
        rgb = glm::mix(rgb, glm::vec3(1.0f), sheen);
        float glint = std::exp(-glm::dot(p - glm::vec2(0.38f, -0.42f), p - glm::vec2(0.38f, -0.42f)) * 40.0f);
        rgb = glm::mix(rgb, glm::vec3(0.97f, 0.9f, 1.0f), glint * 0.6f);
        return Sample{(r - 0.94f) * ppu, rgb};
    });
}

Sprite Flame() {
    return Render(128, 0, [](glm::vec2 p, float ppu) {
        glm::vec2 c{0.0f, -0.38f};
        float body = glm::length(p - c) - 0.52f;
        // A tapering, slightly bent tongue above the body.
        float t = std::clamp((0.96f - p.y) / (0.96f - c.y), 0.0f, 1.0f);
        // At the height of c, t is 1 and the half width equals the body's radius of 0.52, so both
        // parts join without a step; at 0.96 it narrows to a point.
        float half = 0.52f * std::pow(t, 1.35f);
        float bend = 0.1f * std::sin((p.y + 0.2f) * 3.4f) * (1.0f - t);
        // Below the centre the constant 1 keeps the tongue out of the minimum, inside the body.
        float tongue = p.y > c.y ? std::fabs(p.x - bend) - half : 1.0f;
        float d = std::min(body, tongue);
        // Yellow core, orange rim.
        float core = std::clamp(-d * 3.2f, 0.0f, 1.0f);
        glm::vec3 rgb = glm::mix(glm::vec3(1.0f, 0.42f, 0.08f), glm::vec3(1.0f, 0.9f, 0.35f), core);
        return Sample{d * ppu * 0.9f, rgb};
    });
}

Sprite Shell() {
    return Render(128, 0, [](glm::vec2 p, float ppu) {
        glm::vec2 hinge{0.0f, -0.6f};
        glm::vec2 q = p - hinge;
        float angle = std::atan2(q.x, q.y);  // 0 straight up
        float radius = glm::length(q);
        constexpr float kSpread = 1.15f;     // half the fan's opening, radians
        constexpr float kRibs = 9.0f;
        // Scalloped rim: one bump per rib.
        float rib = std::cos(angle / kSpread * kPi * kRibs * 0.5f);
        float rim = 1.0f + 0.05f * std::fabs(rib);
        // The maximum intersects disc and wedge; multiplying the excess angle by the radius turns
        // it into a length.
        float fan = std::max(radius - rim, (std::fabs(angle) - kSpread) * radius);
        // The two small wings at the hinge.
        float wings = RoundedBox(p - glm::vec2(0.0f, -0.66f), {0.3f, 0.1f}, 0.05f);
        float d = std::min(fan, wings);
        float ridge = 0.82f + 0.18f * std::fabs(std::cos(angle / kSpread * kPi * kRibs * 0.5f));
        float shade = glm::mix(0.78f, 1.0f, std::clamp(radius / rim, 0.0f, 1.0f)) * ridge;
        if (wings < fan) shade = 0.85f;
        return Sample{d * ppu, glm::vec3(shade)};
    });
}

Sprite Rays() {
    return Render(256, 0, [](glm::vec2 p, float ppu) {
        float r = glm::length(p);
        float angle = std::atan2(p.y, p.x);
        // Six beams: the negative half of each wave is cut off and the cube narrows what remains.
        float beam = std::pow(std::max(std::cos(angle * 6.0f), 0.0f), 3.0f);
        float fade = std::clamp(1.0f - r, 0.0f, 1.0f);
        float glow = std::exp(-r * r * 9.0f) * 0.6f;
        return Sample{(r - 1.0f) * ppu, glm::vec3(1.0f), std::min(1.0f, beam * fade * fade + glow)};
    });
}

}  // namespace

std::optional<Sprite> GenerateShape(std::string_view name) {
    if (name == "square") {
        Sprite s;
        s.image = Image(8, 8);
        return s;
    }
    if (name == "rounded")
        return Render(128, 48, [](glm::vec2 p, float ppu) { return Flat(RoundedBox(p, {1.0f, 1.0f}, 0.625f), ppu); });
    // A border of 63 leaves a 2 pixel strip to stretch between the round ends.
    if (name == "pill") return Render(128, 63, [](glm::vec2 p, float ppu) { return Flat(glm::length(p) - 1.0f, ppu); });
    if (name == "circle") return Render(128, 0, [](glm::vec2 p, float ppu) { return Flat(glm::length(p) - 1.0f, ppu); });
    // The band is centred on radius 0.89 and reaches 0.11 either way, from 0.78 to 1.
    if (name == "ring")
        return Render(128, 0, [](glm::vec2 p, float ppu) { return Flat(std::fabs(glm::length(p) - 0.89f) - 0.11f, ppu); });
    if (name == "glow")
        return Render(128, 0, [](glm::vec2 p, float ppu) {
            float r = glm::length(p);
            // The square would grow again beyond radius 1; the distance term cuts the corners off.
            return Sample{(r - 1.0f) * ppu, glm::vec3(1.0f), (1.0f - r) * (1.0f - r)};
        });
    // Subtracting 0.08 grows the outline and rounds its points. The top tip ends at 0.86 - 0.06 +
    // 0.08 = 0.88, inside the image.
    if (name == "star")
        return Render(128, 0, [](glm::vec2 p, float ppu) { return Flat(Star5(p - glm::vec2(0, -0.06f), 0.86f, 0.48f) - 0.08f, ppu); });
    if (name == "check")
        return Render(128, 0, [](glm::vec2 p, float ppu) {
            float d = std::min(Segment(p, {-0.58f, 0.02f}, {-0.18f, -0.42f}), Segment(p, {-0.18f, -0.42f}, {0.6f, 0.48f}));
            return Flat(d - 0.15f, ppu);
        });
    if (name == "pearl") return Pearl();
    if (name == "flame") return Flame();
    if (name == "rays") return Rays();
    if (name == "shell") return Shell();
    return std::nullopt;
}

// Kept by hand: a name added to GenerateShape must be added here too.
std::string ShapeNames() { return "square, rounded, pill, circle, ring, glow, star, check, pearl, flame, rays, shell"; }

}  // namespace tt
