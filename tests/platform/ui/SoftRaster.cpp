/*
 * Paints textured quads into an RGBA byte image on the CPU. Rasterize hands the quads to DrawQuad
 * in list order; DrawQuad bounds the quad to a pixel box, asks QuadUv which centres are covered
 * and at what uv, tints the quad colour with Sample and blends over the bytes already there. The
 * result therefore depends on list order and on the earlier contents, so clear the image first for
 * a known background. The two macros must precede the include: they place the stb function bodies
 * here with internal linkage.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include "stb_image_write.h"

#include "SoftRaster.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace tt::test {
namespace {

// Twice the signed area of triangle a, b, p; the sign tells the side of line ab on which p lies.
// For (0,0), (4,0), (0,4) it is 16.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Barycentric weights of p in triangle abc; false when p is outside or the triangle is flat.
bool Weights(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 p, glm::vec3& w) {
    float area = Edge(a, b, c);
    if (std::fabs(area) < 1e-8f) return false;
    // Dividing by the signed area makes the inside weights positive for either winding, and they
    // sum to 1.
    w = {Edge(b, c, p) / area, Edge(c, a, p) / area, Edge(a, b, p) / area};
    return w.x >= 0 && w.y >= 0 && w.z >= 0;
}

glm::vec4 Sample(const Image& image, glm::vec2 uv) {
    // Texel centres sit at half units: at width 4, u = 0.375 gives 1.0, exactly texel 1, and u =
    // 0.5 gives 1.5, an even mix of texels 1 and 2.
    float x = std::clamp(uv.x, 0.0f, 1.0f) * static_cast<float>(image.width) - 0.5f;
    float y = std::clamp(uv.y, 0.0f, 1.0f) * static_cast<float>(image.height) - 0.5f;
    // Floor, not a plain cast: u = 0 gives -0.5, which must become texel -1 with fraction 0.5; the
    // clamp in texel then repeats the border.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto texel = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, image.width - 1);
        ty = std::clamp(ty, 0, image.height - 1);
        const uint8_t* p = image.At(tx, ty);
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    glm::vec4 top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
    glm::vec4 bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Where p falls in the quad, as the uv there; false when outside both triangles.
bool QuadUv(const Quad2D& q, glm::vec2 p, glm::vec2& uv) {
    glm::vec3 w;
    // Centres on the shared diagonal 0-2 pass both tests; returning at the first match blends them
    // once.
    if (Weights(q.corners[0], q.corners[1], q.corners[2], p, w)) {
        uv = q.uvs[0] * w.x + q.uvs[1] * w.y + q.uvs[2] * w.z;
        return true;
    }
    if (Weights(q.corners[0], q.corners[2], q.corners[3], p, w)) {
        uv = q.uvs[0] * w.x + q.uvs[2] * w.y + q.uvs[3] * w.z;
        return true;
    }
    return false;
}

void DrawQuad(const Quad2D& q, Image& target) {
    glm::vec2 lo = q.corners[0], hi = q.corners[0];
    for (const glm::vec2& c : q.corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    if (q.clip.z > 0 || q.clip.w > 0) {
        lo = glm::max(lo, glm::vec2(q.clip.x, q.clip.y));
        hi = glm::min(hi, glm::vec2(q.clip.x + q.clip.z, q.clip.y + q.clip.w));
    }
    int x0 = std::max(0, static_cast<int>(std::floor(lo.x))), y0 = std::max(0, static_cast<int>(std::floor(lo.y)));
    // The bounds are inclusive; a quad wholly off the target leaves an empty range.
    int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(hi.x))),
        y1 = std::min(target.height - 1, static_cast<int>(std::ceil(hi.y)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Pixel centres decide coverage, as a GPU without multisampling does: quads that
            // share an edge leave no seam.
            glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The box was rounded outwards, so the exact clip is tested again: with a clip
            // starting at x = 10.6 the box starts at 10, but centre 10.5 is rejected.
            if ((q.clip.z > 0 || q.clip.w > 0) &&
                (centre.x < q.clip.x || centre.y < q.clip.y || centre.x > q.clip.x + q.clip.z || centre.y > q.clip.y + q.clip.w))
                continue;
            glm::vec2 uv;
            if (!QuadUv(q, centre, uv)) continue;
            glm::vec4 src = q.color.vec();
            if (q.image && q.image->width > 0) src *= Sample(*q.image, uv);
            float a = src.a;
            uint8_t* px = target.At(x, y);
            glm::vec4 dst = glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
            glm::vec3 rgb = glm::vec3(src) * a + glm::vec3(dst) * (1 - a);
            float outA = a + dst.a * (1 - a);
            for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(std::clamp(rgb[c], 0.0f, 1.0f) * 255.0f + 0.5f);
            px[3] = static_cast<uint8_t>(std::clamp(outA, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
}

}  // namespace

void ClearImage(Image& image, Color color) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = image.At(x, y);
            // Adding 0.5 rounds to nearest. Nothing clamps here, so components must lie in 0..1.
            p[0] = static_cast<uint8_t>(color.r * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(color.g * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(color.b * 255.0f + 0.5f);
            p[3] = static_cast<uint8_t>(color.a * 255.0f + 0.5f);
        }
}

void Rasterize(const DrawList2D& list, Image& target) {
    for (const Quad2D& q : list.quads) DrawQuad(q, target);
}

Color PixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool WritePng(const Image& image, const std::string& path) {
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

}  // namespace tt::test
