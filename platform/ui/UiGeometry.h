// UiGeometry: the 2D maps of the UI. Every UI element has a local frame whose origin is its
// pivot, in canvas units with y down; its frame maps local points to window pixels.
// Depends on: glm.
#pragma once
#include <cmath>

#include <glm/common.hpp>
#include <glm/mat2x2.hpp>
#include <glm/matrix.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace tt {

// p -> linear * p + offset.
struct Affine2 {
    glm::mat2 linear{1.0f};  // scale and rotation
    glm::vec2 offset{0.0f};  // where the local origin lands

    glm::vec2 Apply(glm::vec2 p) const { return linear * p + offset; }
    Affine2 operator*(const Affine2& inner) const { return {linear * inner.linear, linear * inner.offset + offset}; }
    Affine2 Inverse() const {
        glm::mat2 inv = glm::inverse(linear);
        return {inv, -(inv * offset)};
    }
    // Average length a local unit takes on screen (for picking font atlas sizes).
    float UniformScale() const { return std::sqrt(std::fabs(glm::determinant(linear))); }
    bool Invertible() const { return std::fabs(glm::determinant(linear)) > 1e-12f; }
};

// An element's placement: its rectangle in its local frame and the map to the screen.
struct UiFrame {
    Affine2 toScreen;         // local frame -> window pixels
    glm::vec2 rectMin{0.0f};  // top-left corner of the rectangle in the local frame
    glm::vec2 size{0.0f};     // rectangle size in local units

    glm::vec2 Corner(glm::vec2 normalized) const { return toScreen.Apply(rectMin + normalized * size); }
    // Whether a screen point lies inside the (possibly rotated) rectangle.
    bool Contains(glm::vec2 screen) const {
        if (!toScreen.Invertible()) return false;
        glm::vec2 local = toScreen.Inverse().Apply(screen) - rectMin;
        return local.x >= 0 && local.y >= 0 && local.x <= size.x && local.y <= size.y;
    }
    // The screen-aligned box around the rectangle, as x, y, width, height.
    glm::vec4 ScreenBounds() const {
        glm::vec2 lo = Corner({0, 0}), hi = lo;
        for (glm::vec2 c : {Corner({1, 0}), Corner({1, 1}), Corner({0, 1})}) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

// Clip rectangles: x, y, width, height in pixels; a zero size means "no clip".
inline bool ClipIsSet(const glm::vec4& clip) { return clip.z > 0 || clip.w > 0; }
// The overlap of two clips; false when they do not overlap (nothing inside can show).
inline bool IntersectClip(const glm::vec4& a, const glm::vec4& b, glm::vec4& out) {
    if (!ClipIsSet(a) || !ClipIsSet(b)) {
        out = ClipIsSet(a) ? a : b;
        return true;
    }
    float x0 = std::fmax(a.x, b.x), y0 = std::fmax(a.y, b.y);
    float x1 = std::fmin(a.x + a.z, b.x + b.z), y1 = std::fmin(a.y + a.w, b.y + b.w);
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}
inline bool ClipContains(const glm::vec4& clip, glm::vec2 p) {
    return !ClipIsSet(clip) || (p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w);
}

}  // namespace tt
