#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>

namespace tt {
namespace {

// Emits one quad given in the element's local frame.
struct QuadSink {
    const Affine2& toScreen;
    const Image* image;
    Color color;
    const glm::vec4& clip;
    DrawList2D& out;

    void Add(const std::array<glm::vec2, 4>& local, const std::array<glm::vec2, 4>& uvs) const {
        Quad2D q;
        for (int i = 0; i < 4; ++i) q.corners[i] = toScreen.Apply(local[i]);
        q.uvs = uvs;
        q.color = color;
        q.image = image;
        q.clip = clip;
        out.quads.push_back(q);
    }
    void AddRect(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi) const {
        if (hi.x - lo.x <= 0.0f || hi.y - lo.y <= 0.0f) return;
        Add({lo, glm::vec2{hi.x, lo.y}, hi, glm::vec2{lo.x, hi.y}},
            {uvLo, glm::vec2{uvHi.x, uvLo.y}, uvHi, glm::vec2{uvLo.x, uvHi.y}});
    }
};

void EmitSliced(const QuadSink& sink, glm::vec2 lo, glm::vec2 hi, const Sprite& sprite, float pixelsPerUnit) {
    glm::vec2 pixels(static_cast<float>(sprite.image.width), static_cast<float>(sprite.image.height));
    glm::vec4 b = sprite.border / std::max(pixelsPerUnit, 1e-3f);  // left, top, right, bottom in units
    glm::vec2 size = hi - lo;
    // Borders that do not fit shrink, all by the same factor so round corners stay round (a
    // pill thinner than its ends is still a pill).
    float sx = (b.x + b.z) > size.x ? size.x / (b.x + b.z) : 1.0f;
    float sy = (b.y + b.w) > size.y ? size.y / (b.y + b.w) : 1.0f;
    sx = sy = std::min(sx, sy);
    float xs[4] = {lo.x, lo.x + b.x * sx, hi.x - b.z * sx, hi.x};
    float ys[4] = {lo.y, lo.y + b.y * sy, hi.y - b.w * sy, hi.y};
    float us[4] = {0.0f, sprite.border.x / pixels.x, 1.0f - sprite.border.z / pixels.x, 1.0f};
    float vs[4] = {0.0f, sprite.border.y / pixels.y, 1.0f - sprite.border.w / pixels.y, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            sink.AddRect({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]});
}

// Where a ray from the centre of the unit square at `degrees` (clockwise from up, or
// counter-clockwise) leaves the square.
glm::vec2 RadialEdge(float degrees, bool clockwise) {
    float a = degrees * 0.0174532925f;
    glm::vec2 d{clockwise ? std::sin(a) : -std::sin(a), -std::cos(a)};
    float t = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
    return glm::vec2(0.5f) + d * t;
}

// The filled part as triangles (quads with a repeated corner), one per eighth of the turn:
// inside an eighth the square's edge is straight, so the triangles are exact.
void EmitRadial(const QuadSink& sink, glm::vec2 lo, glm::vec2 size, float fill, bool clockwise) {
    float total = fill * 360.0f;
    auto local = [&](glm::vec2 n) { return lo + n * size; };
    glm::vec2 centre(0.5f);
    for (int k = 0; k < 8; ++k) {
        float from = 45.0f * static_cast<float>(k);
        float to = std::min(from + 45.0f, total);
        if (to <= from) break;
        glm::vec2 a = RadialEdge(from, clockwise), b = RadialEdge(to, clockwise);
        sink.Add({local(centre), local(a), local(b), local(b)}, {centre, a, b, b});
    }
}

}  // namespace

void UIImage::Reflect(Fields<UIImage>& f) {
    ReflectGraphic(f);
    f.Field("sprite", &UIImage::sprite)
        .Field("imageType", &UIImage::imageType)
        .Field("fillMethod", &UIImage::fillMethod)
        .Field("fillOrigin", &UIImage::fillOrigin)
        .Field("fillClockwise", &UIImage::fillClockwise)
        .Field("fillAmount", &UIImage::fillAmount)
        .Field("preserveAspect", &UIImage::preserveAspect)
        .Field("pixelsPerUnitMultiplier", &UIImage::pixelsPerUnitMultiplier);
}

void UIImage::Emit(const UiFrame& frame, const glm::vec4& clip, Color tint, DrawList2D& out) const {
    Color c = Multiply(color, tint);
    if (c.a <= 0.0f) return;
    const Image* image = sprite ? &sprite->image : nullptr;
    QuadSink sink{frame.toScreen, image, c, clip, out};
    glm::vec2 lo = frame.rectMin, size = frame.size;
    if (size.x <= 0.0f || size.y <= 0.0f) return;

    if (preserveAspect && image && imageType != ImageType::Sliced && image->width > 0 && image->height > 0) {
        float aspect = static_cast<float>(image->width) / static_cast<float>(image->height);
        glm::vec2 fitted = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
        lo += (size - fitted) * 0.5f;
        size = fitted;
    }
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    bool vertical = fillMethod == FillMethod::Vertical;
    bool fromEnd = vertical ? fillOrigin == FillOrigin::Top : fillOrigin == FillOrigin::Right;
    // The part of [0, 1] a straight fill keeps, along its axis.
    float keepLo = 0.0f, keepHi = 1.0f;
    if (vertical) {
        // y runs down: filling from the bottom keeps the lower part.
        keepLo = fromEnd ? 0.0f : 1.0f - fill;
        keepHi = fromEnd ? fill : 1.0f;
    } else {
        keepLo = fromEnd ? 1.0f - fill : 0.0f;
        keepHi = fromEnd ? 1.0f : fill;
    }
    auto cropped = [&](glm::vec2& a, glm::vec2& b, glm::vec2& ua, glm::vec2& ub) {
        int axis = vertical ? 1 : 0;
        a = lo;
        b = lo + size;
        ua = {0.0f, 0.0f};
        ub = {1.0f, 1.0f};
        a[axis] = lo[axis] + size[axis] * keepLo;
        b[axis] = lo[axis] + size[axis] * keepHi;
        ua[axis] = keepLo;
        ub[axis] = keepHi;
    };

    switch (imageType) {
        case ImageType::Simple: sink.AddRect(lo, lo + size, {0, 0}, {1, 1}); break;
        case ImageType::Sliced: {
            glm::vec2 a = lo, b = lo + size;
            if (fillMethod != FillMethod::Radial360 && fill < 1.0f) {
                glm::vec2 ua, ub;
                cropped(a, b, ua, ub);
            }
            if (image && sprite->border != glm::vec4(0.0f))
                EmitSliced(sink, a, b, *sprite, pixelsPerUnitMultiplier);
            else
                sink.AddRect(a, b, {0, 0}, {1, 1});
            break;
        }
        case ImageType::Filled:
            if (fill <= 0.0f) break;
            if (fillMethod == FillMethod::Radial360) {
                EmitRadial(sink, lo, size, fill, fillClockwise);
            } else {
                glm::vec2 a, b, ua, ub;
                cropped(a, b, ua, ub);
                sink.AddRect(a, b, ua, ub);
            }
            break;
    }
}

}  // namespace tt
