#include "platform/path/SplineCurve.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace tt {
namespace {
constexpr float kSamePoint = 1e-5f;      // control points closer than this are one point
constexpr float kStationSpacing = 0.25f; // aimed spacing of the arc-length table, in units
constexpr int kMinSteps = 8;             // table rows per segment, at least ...
constexpr int kMaxSteps = 256;           // ... and at most

// The right vector for tangent `t`, given the previous one. Level with `up` wherever the curve
// clearly leaves the up axis; near that axis the previous vector is carried over (a frame
// without roll), blending between the two so the frame never jumps or spins.
glm::vec3 RightFor(const glm::vec3& t, const glm::vec3& up, const glm::vec3& previous) {
    glm::vec3 carried = previous - t * glm::dot(previous, t);
    float carriedLength = glm::length(carried);
    if (carriedLength > 1e-6f)
        carried /= carriedLength;
    else {
        glm::vec3 any = std::abs(t.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        carried = glm::normalize(glm::cross(any, t));
    }
    glm::vec3 level = glm::cross(up, t);
    float levelLength = glm::length(level);
    // 0 within about 6 degrees of the up axis, 1 beyond about 24 degrees.
    float w = glm::smoothstep(0.1f, 0.4f, levelLength);
    if (w <= 0.0f) return carried;
    level /= levelLength;
    glm::vec3 r = carried * (1.0f - w) + level * w;
    float len = glm::length(r);
    return len > 1e-3f ? r / len : level;
}
}  // namespace

glm::vec3 SplineCurve::Segment::Position(float u) const {
    float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
}

glm::vec3 SplineCurve::Segment::Derivative(float u) const {
    float u2 = u * u;
    return (6 * u2 - 6 * u) * p0 + (3 * u2 - 4 * u + 1) * m0 + (-6 * u2 + 6 * u) * p1 + (3 * u2 - 2 * u) * m1;
}

void SplineCurve::Build(const std::vector<glm::vec3>& points, const glm::vec3& referenceUp) {
    segments_.clear();
    stations_.clear();
    length_ = 0.0f;
    up_ = glm::length(referenceUp) > 1e-6f ? glm::normalize(referenceUp) : glm::vec3(0, 1, 0);

    // Repeated points would make zero-length knots; the curve passes through each only once.
    std::vector<glm::vec3> p;
    for (const auto& q : points)
        if (p.empty() || glm::length(q - p.back()) > kSamePoint) p.push_back(q);
    if (p.empty()) return;
    if (p.size() == 1) {
        segments_.push_back({p[0], p[0], glm::vec3(0), glm::vec3(0)});
        stations_.push_back({0.0f, 0, 0.0f, RightFor(glm::vec3(0, 0, 1), up_, glm::vec3(1, 0, 0))});
        return;
    }

    // Centripetal knots (alpha 0.5), written as a Hermite segment per pair of points. The ends
    // get mirrored phantom points so the curve starts and ends heading at its neighbours.
    const size_t n = p.size();
    auto at = [&](long i) {
        if (i < 0) return 2.0f * p[0] - p[1];
        if (i >= static_cast<long>(n)) return 2.0f * p[n - 1] - p[n - 2];
        return p[static_cast<size_t>(i)];
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        long k = static_cast<long>(i);
        glm::vec3 a = at(k - 1), b = at(k), c = at(k + 1), d = at(k + 2);
        float t0 = std::sqrt(glm::length(b - a));
        float t1 = std::sqrt(glm::length(c - b));
        float t2 = std::sqrt(glm::length(d - c));
        if (t0 < 1e-4f) t0 = t1;
        if (t2 < 1e-4f) t2 = t1;
        glm::vec3 m0 = ((b - a) / t0 - (c - a) / (t0 + t1) + (c - b) / t1) * t1;
        glm::vec3 m1 = ((c - b) / t1 - (d - b) / (t1 + t2) + (d - c) / t2) * t1;
        segments_.push_back({b, c, m0, m1});
    }

    // Arc-length table: the curve cut into short chords, each row remembering where it lies.
    glm::vec3 startTangent = glm::normalize(segments_[0].Derivative(0.0f));
    glm::vec3 right = RightFor(startTangent, up_, glm::vec3(1, 0, 0));
    stations_.push_back({0.0f, 0, 0.0f, right});
    glm::vec3 last = segments_[0].p0;
    for (uint32_t s = 0; s < segments_.size(); ++s) {
        const Segment& seg = segments_[s];
        int steps = std::clamp(static_cast<int>(std::ceil(glm::length(seg.p1 - seg.p0) / kStationSpacing)), kMinSteps,
                               kMaxSteps);
        for (int j = 1; j <= steps; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(steps);
            glm::vec3 q = seg.Position(u);
            length_ += glm::length(q - last);
            last = q;
            glm::vec3 d = seg.Derivative(u);
            if (glm::length(d) > 1e-6f) right = RightFor(glm::normalize(d), up_, right);
            stations_.push_back({length_, s, u, right});
        }
    }
}

PathSample SplineCurve::SampleAt(float distance) const {
    PathSample out;
    if (stations_.empty()) return out;
    if (stations_.size() == 1) {
        out.position = segments_[0].p0;
        out.right = stations_[0].right;
        out.up = glm::cross(out.tangent, out.right);
        return out;
    }
    distance = std::clamp(distance, 0.0f, length_);
    // The row at or before `distance`, and the next one.
    auto it = std::upper_bound(stations_.begin(), stations_.end(), distance,
                               [](float d, const Station& st) { return d < st.distance; });
    size_t hi = std::min(static_cast<size_t>(it - stations_.begin()), stations_.size() - 1);
    size_t lo = hi - 1;
    const Station& a = stations_[lo];
    const Station& b = stations_[hi];
    float span = b.distance - a.distance;
    float f = span > 0.0f ? (distance - a.distance) / span : 0.0f;
    // A row that ends one segment is the start (u = 0) of the next.
    float ua = (a.segment == b.segment) ? a.u : 0.0f;
    const Segment& seg = segments_[b.segment];
    float u = ua + (b.u - ua) * f;

    out.position = seg.Position(u);
    glm::vec3 d = seg.Derivative(u);
    if (glm::length(d) > 1e-6f)
        out.tangent = glm::normalize(d);
    else {
        glm::vec3 chord = seg.Position(b.u) - seg.Position(ua);
        if (glm::length(chord) > 1e-9f) out.tangent = glm::normalize(chord);
    }
    glm::vec3 r = a.right + (b.right - a.right) * f;
    r -= out.tangent * glm::dot(r, out.tangent);
    out.right = glm::length(r) > 1e-6f ? glm::normalize(r) : RightFor(out.tangent, up_, a.right);
    out.up = glm::cross(out.tangent, out.right);
    return out;
}

}  // namespace tt
