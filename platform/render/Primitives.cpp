#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace tt {
namespace {

constexpr float kPi = glm::pi<float>();

// Adds a triangle, turning it so that it faces along the vertices' normals.
void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const Vertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
    glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A grid of (cols + 1) x (rows + 1) vertices made by `at(u, v)`, joined in quads.
template <class F> void AddGrid(Mesh& m, int cols, int rows, F at) {
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) m.vertices.push_back(at(static_cast<float>(i) / cols, static_cast<float>(j) / rows));
    const uint32_t stride = static_cast<uint32_t>(cols) + 1;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            uint32_t a = base + j * stride + i, b = a + 1, c = a + stride, d = c + 1;
            // Quads that collapse at a pole keep only their real triangle.
            if (glm::length(m.vertices[a].position - m.vertices[b].position) > 1e-6f) AddTriangle(m, a, b, d);
            if (glm::length(m.vertices[c].position - m.vertices[d].position) > 1e-6f) AddTriangle(m, a, d, c);
        }
}

// One point of a profile revolved around Y: distance from the axis, height, and the normal's
// outward and upward parts.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Revolves a profile (bottom to top) around the Y axis; v runs along the profile by length.
void AddLathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    std::vector<float> along(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i)
        along[i] = along[i - 1] + std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);
    const float total = std::max(along.back(), 1e-6f);
    const int rows = static_cast<int>(profile.size()) - 1;
    AddGrid(m, segments, rows, [&](float u, float v) {
        const auto& p = profile[static_cast<size_t>(std::lround(v * rows))];
        float a = u * 2.0f * kPi;
        float c = std::cos(a), s = std::sin(a);
        glm::vec3 n = glm::normalize(glm::vec3(p.nr * c, p.ny, p.nr * s) + glm::vec3(0.0f, 1e-9f, 0.0f));
        return Vertex{{p.r * c, p.y, p.r * s}, n, {u, along[static_cast<size_t>(std::lround(v * rows))] / total}};
    });
}

// A flat disc at height y facing up or down (the caps of cylinders and cones).
void AddDisc(Mesh& m, float radius, float y, bool up, int segments) {
    const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    m.vertices.push_back({{0.0f, y, 0.0f}, n, {0.5f, 0.5f}});
    for (int i = 0; i <= segments; ++i) {
        float a = static_cast<float>(i) / segments * 2.0f * kPi;
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int i = 0; i < segments; ++i) AddTriangle(m, centre, centre + 1 + i, centre + 2 + i);
}

// The profile of a capsule: two quarter circles joined by a straight side.
std::vector<ProfilePoint> CapsuleProfile(float radius, float height, int segments) {
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const int arc = std::max(segments / 4, 2);
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= arc; ++i) {  // bottom cap, from the pole to the equator
        float a = -kPi / 2 + kPi / 2 * i / arc;
        out.push_back({radius * std::cos(a), -half + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    for (int i = 0; i <= arc; ++i) {  // top cap, from the equator to the pole
        float a = kPi / 2 * i / arc;
        out.push_back({radius * std::cos(a), half + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    return out;
}

void BuildBox(Mesh& m, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and the two axes that span it.
    const glm::vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                   {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                   {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (auto& f : faces)
        AddGrid(m, 1, 1, [&](float u, float v) {
            glm::vec3 p = f[0] + f[1] * (u * 2 - 1) + f[2] * (v * 2 - 1);
            return Vertex{p * h, f[0], {u, 1.0f - v}};
        });
}

// A box whose faces are pushed out onto a sphere of `corner` radius around an inner box, with
// grid lines gathered where the edges bend.
void BuildRoundedBox(Mesh& m, glm::vec3 size, float corner, int segments) {
    const glm::vec3 h = size * 0.5f;
    corner = std::clamp(corner, 0.0f, std::min({h.x, h.y, h.z}));
    const glm::vec3 inner = h - glm::vec3(corner);
    const int bend = std::max(segments / 8, 2);  // grid steps inside each rounded edge
    const int steps = bend * 2 + 1;
    // A coordinate along a face axis of half-extent `half`: bend steps, one flat step, bend steps.
    auto along = [&](float t, float half, float flat) {
        int k = static_cast<int>(std::lround(t * steps));
        return k <= bend ? -half + (half - flat) * k / bend : flat + (half - flat) * (k - bend - 1) / bend;
    };
    const int axes[6][3] = {{0, 2, 1}, {0, 2, 1}, {1, 0, 2}, {1, 0, 2}, {2, 0, 1}, {2, 0, 1}};
    for (int f = 0; f < 6; ++f) {
        const int n = axes[f][0], a = axes[f][1], b = axes[f][2];
        const float sign = (f % 2 == 0) ? 1.0f : -1.0f;
        AddGrid(m, steps, steps, [&](float u, float v) {
            glm::vec3 p(0.0f);
            p[n] = sign * h[n];
            p[a] = along(u, h[a], inner[a]);
            p[b] = along(v, h[b], inner[b]);
            glm::vec3 core = glm::clamp(p, -inner, inner);
            glm::vec3 d = p - core;
            glm::vec3 normal(0.0f);
            if (glm::length(d) > 1e-6f)
                normal = glm::normalize(d);
            else
                normal[n] = sign;  // no rounding at all: a plain box face
            return Vertex{core + normal * corner, normal, {u, 1.0f - v}};
        });
    }
}

}  // namespace

std::shared_ptr<Mesh> BuildPrimitive(const PrimitiveShape& s) {
    auto m = std::make_shared<Mesh>();
    const int seg = std::max(s.segments, 3);
    switch (s.kind) {
        case PrimitiveKind::None: break;
        case PrimitiveKind::Box: BuildBox(*m, s.size); break;
        case PrimitiveKind::RoundedBox: BuildRoundedBox(*m, s.size, s.cornerRadius, seg); break;
        case PrimitiveKind::Plane:
            AddGrid(*m, 1, 1, [&](float u, float v) {
                return Vertex{{(u - 0.5f) * s.size.x, 0.0f, (0.5f - v) * s.size.z}, {0, 1, 0}, {u, v}};
            });
            break;
        case PrimitiveKind::Sphere: {
            std::vector<ProfilePoint> profile;
            const int rings = std::max(seg / 2, 2);
            for (int i = 0; i <= rings; ++i) {
                float a = -kPi / 2 + kPi * i / rings;
                profile.push_back({s.radius * std::cos(a), s.radius * std::sin(a), std::cos(a), std::sin(a)});
            }
            AddLathe(*m, profile, seg);
            break;
        }
        case PrimitiveKind::Capsule:
            AddLathe(*m, CapsuleProfile(s.radius, std::max(s.height, 2 * s.radius), seg), seg);
            break;
        case PrimitiveKind::Cylinder:
        case PrimitiveKind::Cone: {
            const float bottom = s.radius;
            const float top = s.kind == PrimitiveKind::Cone ? 0.0f : (s.topRadius < 0 ? s.radius : s.topRadius);
            const float h = s.height * 0.5f;
            // The side's normal leans up as the body narrows.
            glm::vec2 n = glm::normalize(glm::vec2(s.height, bottom - top));
            AddLathe(*m, {{bottom, -h, n.x, n.y}, {top, h, n.x, n.y}}, seg);
            AddDisc(*m, bottom, -h, false, seg);
            if (top > 0) AddDisc(*m, top, h, true, seg);
            break;
        }
        case PrimitiveKind::Torus: {
            std::vector<ProfilePoint> profile;
            for (int i = 0; i <= seg; ++i) {
                float a = -kPi + 2 * kPi * i / seg;
                profile.push_back({s.radius + s.tubeRadius * std::cos(a), s.tubeRadius * std::sin(a), std::cos(a),
                                   std::sin(a)});
            }
            AddLathe(*m, profile, seg * 2);  // the ring is long: twice the steps keep it round
            break;
        }
    }
    m->EndSubMesh();
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<const Mesh> PrimitiveMesh(const PrimitiveShape& shape) {
    struct Entry {
        PrimitiveShape shape;          // what was built
        std::weak_ptr<const Mesh> mesh; // alive while some renderer uses it
    };
    static std::vector<Entry> cache;
    for (auto& e : cache)
        if (e.shape == shape)
            if (auto alive = e.mesh.lock()) return alive;
    std::erase_if(cache, [](const Entry& e) { return e.mesh.expired(); });
    std::shared_ptr<const Mesh> mesh = BuildPrimitive(shape);
    cache.push_back({shape, mesh});
    return mesh;
}

}  // namespace tt
