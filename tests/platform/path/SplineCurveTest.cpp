// The curve's geometry: through every point, steady speed by arc length, a frame without roll.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/path/SplineCurve.h"

namespace tt::test {
namespace {

// Builds a SplineCurve from control points and an up vector, then samples it by distance travelled
// from 0 to Length(). The parameterised tests run every check on each named point set, while the
// plain tests pin down exact numbers for straight, level and degenerate paths. Build has to come
// before any sampling, and several tests call it again on the same curve, so a rebuild must
// replace the earlier path.
const glm::vec3 kUp(0, 1, 0);

// Brute-force search: samples lie 0.005 apart, so a point on the curve is at most about 0.005 from
// one, inside the caller's 0.01 limit.
float NearestSampleDistance(const SplineCurve& curve, const glm::vec3& point) {
    float best = 1e9f;
    for (float d = 0; d <= curve.Length(); d += 0.005f) best = std::min(best, glm::length(curve.SampleAt(d).position - point));
    return best;
}

struct PointSet {
    const char* name;
    std::vector<glm::vec3> points;
};

class CurveShapes : public ::testing::TestWithParam<PointSet> {};

TEST_P(CurveShapes, PassesThroughEveryControlPointAndMovesAtSteadySpeed) {
    SplineCurve curve;
    curve.Build(GetParam().points, kUp);
    for (const auto& p : GetParam().points) EXPECT_LT(NearestSampleDistance(curve, p), 0.01f) << "misses a control point";
    EXPECT_LT(glm::length(curve.SampleAt(0).position - GetParam().points.front()), 1e-4f);
    EXPECT_LT(glm::length(curve.SampleAt(curve.Length()).position - GetParam().points.back()), 1e-4f);

    // Equal steps of distance are equal steps in space, whatever the spacing of the points
    // (short steps, so that chords on the tight turns stay close to the arc).
    const float step = 0.2f;
    // Both samples must lie on the curve; past the end the distance is clamped, which would
    // shorten the last chord.
    for (float d = 0; d + step <= curve.Length(); d += step) {
        float chord = glm::length(curve.SampleAt(d + step).position - curve.SampleAt(d).position);
        // Allows 0.196 to 0.204. A chord is shorter than its arc by about step²/(24r²), so 2% is
        // used up at a bend radius near 0.29.
        EXPECT_NEAR(chord, step, step * 0.02f) << "at distance " << d;
    }
}

TEST_P(CurveShapes, FrameIsOrthonormalAndNeverFlips) {
    SplineCurve curve;
    curve.Build(GetParam().points, kUp);
    PathSample previous = curve.SampleAt(0);
    for (float d = 0; d <= curve.Length(); d += 0.1f) {
        PathSample s = curve.SampleAt(d);
        EXPECT_NEAR(glm::length(s.tangent), 1, 1e-4f);
        EXPECT_NEAR(glm::length(s.right), 1, 1e-4f);
        EXPECT_NEAR(glm::dot(s.right, s.tangent), 0, 1e-4f);
        // With right +x and up +y the product is +z; a mirrored frame would give the opposite of
        // the tangent.
        EXPECT_LT(glm::length(glm::cross(s.right, s.up) - s.tangent), 1e-3f) << "right, up, tangent form a right-handed frame";
        // 0.9 allows about 25 degrees of turn per 0.1 of distance; a flipped right would give a
        // value near -1.
        EXPECT_GT(glm::dot(s.right, previous.right), 0.9f) << "the frame jumps at distance " << d;
        previous = s;
    }
}

// The zigzag's gaps run from about 1.4 to 19. The last shape starts parallel to kUp, where
// crossing up with the tangent gives zero and cannot supply a right axis.
INSTANTIATE_TEST_SUITE_P(Paths, CurveShapes,
                         ::testing::Values(PointSet{"Straight", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}},
                                           PointSet{"UnevenZigzag", {{0, 0, 0}, {1, 0, 1}, {-6, 0, 12}, {0, 0, 13}, {9, 0, 30}}},
                                           PointSet{"ClimbAndDive", {{0, 0, 0}, {0, 5, 10}, {0, 0, 20}, {0, -3, 30}}},
                                           PointSet{"StraightUpThenOn", {{0, 0, 0}, {0, 10, 0}, {0, 20, 0}, {0, 20, 10}}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SplineCurve, StraightLineLengthAndClampedEnds) {
    SplineCurve curve;
    curve.Build({{0, 0, 0}, {0, 0, 10}, {0, 0, 25}}, kUp);
    EXPECT_NEAR(curve.Length(), 25, 1e-3f);
    // 12.5 is past the middle point at 10, so halfway by distance differs from halfway by point
    // count.
    EXPECT_NEAR(curve.SampleAt(12.5f).position.z, 12.5f, 1e-3f);
    EXPECT_EQ(curve.SampleAt(-5).position, curve.SampleAt(0).position);
    EXPECT_EQ(curve.SampleAt(99).position, curve.SampleAt(25).position);
}

TEST(SplineCurve, LevelPathKeepsRightLevelAndUpUpward) {
    SplineCurve curve;
    curve.Build({{0, 0, 0}, {8, 0, 10}, {0, 0, 20}, {-8, 0, 30}}, kUp);
    for (float d = 0; d <= curve.Length(); d += 0.5f) {
        PathSample s = curve.SampleAt(d);
        EXPECT_NEAR(s.right.y, 0, 1e-4f);
        EXPECT_NEAR(s.up.y, 1, 1e-4f);
    }
    // Heading +z, right is +x, as for an object's own axes (forward +z, right +x).
    PathSample straight;
    curve.Build({{0, 0, 0}, {0, 0, 10}}, kUp);
    straight = curve.SampleAt(5);
    // Up cross tangent is +y cross +z, which is +x.
    EXPECT_NEAR(straight.right.x, 1, 1e-4f);
}

TEST(SplineCurve, DegenerateInputsGiveFiniteSamples) {
    SplineCurve curve;
    curve.Build({}, kUp);
    EXPECT_TRUE(curve.Empty());
    EXPECT_EQ(curve.Length(), 0);

    curve.Build({{1, 2, 3}}, kUp);
    EXPECT_EQ(curve.Length(), 0);
    EXPECT_EQ(curve.SampleAt(4).position, glm::vec3(1, 2, 3));

    // Repeated points count once; the curve stays finite through them.
    curve.Build({{0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {5, 0, 5}}, kUp);
    // The distinct points are two legs of 5, so no curve through them is shorter than 10.
    EXPECT_GT(curve.Length(), 9.0f);
    for (float d = 0; d <= curve.Length(); d += 0.25f) {
        PathSample s = curve.SampleAt(d);
        // Normalising a zero vector makes every component NaN, so checking x is enough to catch
        // it.
        EXPECT_TRUE(std::isfinite(s.position.x) && std::isfinite(s.tangent.x) && std::isfinite(s.right.x));
    }
}

}  // namespace
}  // namespace tt::test
