// Generated meshes: unit normals that point out of the surface, triangles turned the same way as
// their normals, texture coordinates in range and bounds that hold the shape; and patterns that
// tile without a seam.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/Primitives.h"
#include "platform/render/ProceduralTexture.h"

namespace tt {
namespace {

// Pairs a shape with its expected half-size, worked out by hand from the parameters rather than
// read back from the mesh. The test compares the largest coordinate with +extent and the smallest
// with -extent, so a row also demands that the shape is centred on the origin.
struct ShapeCase {
    const char* name;
    PrimitiveShape shape;
    glm::vec3 extent;  // expected half-size of the axis-aligned box around it
};

// Leaves every field but the kind at its default, so a caller has to set the dimensions its
// expected numbers depend on.
PrimitiveShape Shape(PrimitiveKind kind) {
    PrimitiveShape s;
    s.kind = kind;
    return s;
}

// Sizes and heights are full lengths while the extents are halves: a box of {2, 1, 4} is expected
// to reach {1, 0.5, 2}. A change to a parameter here needs the matching extent changed in the
// table below.
std::vector<ShapeCase> Cases() {
    PrimitiveShape box = Shape(PrimitiveKind::Box), rounded = Shape(PrimitiveKind::RoundedBox);
    box.size = rounded.size = {2, 1, 4};
    // The radius stays below half the shortest side (0.5), and rounding cuts into the box instead
    // of growing it, so the expected extent equals that of the plain box.
    rounded.cornerRadius = 0.3f;
    PrimitiveShape capsule = Shape(PrimitiveKind::Capsule), cylinder = Shape(PrimitiveKind::Cylinder);
    // The height includes the round caps: 3 gives a half-height of 1.5, not 1.5 plus the radius.
    capsule.radius = 0.5f, capsule.height = 3;
    // The sides taper, so the wider bottom radius of 0.5 decides the extent in x and z.
    cylinder.radius = 0.5f, cylinder.topRadius = 0.25f, cylinder.height = 2;
    PrimitiveShape cone = Shape(PrimitiveKind::Cone), torus = Shape(PrimitiveKind::Torus), plane = Shape(PrimitiveKind::Plane);
    cone.radius = 1, cone.height = 2;
    // The tube is added outside the ring: 1 + 0.25 = 1.25 in x and z, and the tube alone gives
    // 0.25 in y.
    torus.radius = 1, torus.tubeRadius = 0.25f;
    // The y size has no effect on a plane, whose expected extent in y is 0.
    plane.size = {10, 1, 6};
    PrimitiveShape sphere = Shape(PrimitiveKind::Sphere);
    sphere.radius = 2;
    return {{"box", box, {1, 0.5f, 2}},           {"rounded box", rounded, {1, 0.5f, 2}},
            {"sphere", sphere, {2, 2, 2}},        {"capsule", capsule, {0.5f, 1.5f, 0.5f}},
            {"cylinder", cylinder, {0.5f, 1, 0.5f}}, {"cone", cone, {1, 1, 1}},
            {"torus", torus, {1.25f, 0.25f, 1.25f}}, {"plane", plane, {5, 0, 3}}};
}

TEST(PrimitivesTest, EveryShapeIsWellFormed) {
    for (const ShapeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto mesh = BuildPrimitive(c.shape);
        // An assertion, because the next line reads the first submesh. Together the two lines
        // require one submesh that covers the whole index list.
        ASSERT_EQ(mesh->submeshes.size(), 1u);
        EXPECT_EQ(mesh->submeshes[0].indexCount, mesh->indices.size());
        ASSERT_GT(mesh->triangleCount(), 0u);
        // The limits start inverted, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const Vertex& v : mesh->vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
            EXPECT_GE(v.uv.x, -1e-4f);
            EXPECT_LE(v.uv.x, 1.0001f);
            EXPECT_GE(v.uv.y, -1e-4f);
            EXPECT_LE(v.uv.y, 1.0001f);
            EXPECT_LE(glm::length(v.position - mesh->boundsCenter), mesh->boundsRadius + 1e-4f);
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            // Round shapes are held to this as well, so their vertices must fall on the axis
            // extremes: the sphere of radius 2 needs one within 0.001 of each pole, whatever its
            // number of segments.
            EXPECT_NEAR(hi[axis], c.extent[axis], 1e-3f) << "axis " << axis;
            EXPECT_NEAR(lo[axis], -c.extent[axis], 1e-3f) << "axis " << axis;
        }
        int inward = 0;
        // Indices are read in threes, which needs a count that is a multiple of three.
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vertex &a = mesh->vertices[mesh->indices[i]], &b = mesh->vertices[mesh->indices[i + 1]],
                         &d = mesh->vertices[mesh->indices[i + 2]];
            // The cross product points to the side from which a, b, d run counter-clockwise, and
            // its length is twice the triangle's area.
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // The three normals are summed because they differ across a curved face. With <= a
            // triangle of zero area counts as inward too, so collapsed triangles at a pole or a
            // cone's tip would fail the test.
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++inward;
            // Normals point away from the centre (the plane's up; the torus's from its ring).
            if (c.shape.kind == PrimitiveKind::Sphere || c.shape.kind == PrimitiveKind::Box) {
                EXPECT_GT(glm::dot(a.normal, a.position), 0.0f);
            }
        }
        EXPECT_EQ(inward, 0);
    }
}

// Compares the returned handles, not the contents, so equal parameters have to give back the very
// same mesh.
TEST(PrimitivesTest, SameShapeSharesOneMeshAndNoneIsEmpty) {
    PrimitiveShape s = Shape(PrimitiveKind::Sphere);
    auto a = PrimitiveMesh(s), b = PrimitiveMesh(s);
    EXPECT_EQ(a, b);
    // Proves something only while the default radius differs from 0.25.
    s.radius = 0.25f;
    EXPECT_NE(PrimitiveMesh(s), a);
    // The result is dereferenced, so a shape of no kind must still give a mesh object, one without
    // indices.
    EXPECT_TRUE(BuildPrimitive(Shape(PrimitiveKind::None))->indices.empty());
}

TEST(ProceduralTextureTest, PatternsTileWithoutASeam) {
    for (PatternKind kind : {PatternKind::Noise, PatternKind::Caustics, PatternKind::Scales, PatternKind::Stripes,
                             PatternKind::Dots, PatternKind::Checker}) {
        TexturePattern p;
        p.kind = kind;
        p.size = 64;
        // White against black gives the pattern the widest possible swing, up to 255, and lets the
        // red channel alone stand for the whole picture.
        p.base = {1, 1, 1, 1};
        p.accent = {0, 0, 0, 1};
        p.diagonal = true;
        Image image = GeneratePattern(p);
        ASSERT_EQ(image.width, 64);
        // Across the wrap (last column to first) the picture changes no more than between the
        // roughest pair of neighbouring columns inside it.
        auto columnStep = [&](int x0, int x1) {
            int worst = 0;
            for (int y = 0; y < image.height; ++y)
                worst = std::max(worst, std::abs(image.At(x0, y)[0] - image.At(x1, y)[0]));
            return worst;
        };
        // The same measure turned by a quarter: the worst red difference between two rows, over
        // the full width.
        auto rowStep = [&](int y0, int y1) {
            int worst = 0;
            for (int x = 0; x < image.width; ++x)
                worst = std::max(worst, std::abs(image.At(x, y0)[0] - image.At(x, y1)[0]));
            return worst;
        };
        int inner = 0, innerRows = 0;
        // One loop serves both columns and rows, which relies on the picture being square.
        for (int i = 0; i + 1 < image.width; ++i) {
            inner = std::max(inner, columnStep(i, i + 1));
            innerRows = std::max(innerRows, rowStep(i, i + 1));
        }
        // The seam is judged against the pattern's own roughness: if the worst inner step is 40, a
        // wrap step of 40 passes and 41 fails. A fixed limit would not suit both soft noise and a
        // hard checker.
        EXPECT_LE(columnStep(image.width - 1, 0), inner) << static_cast<int>(kind);
        EXPECT_LE(rowStep(image.height - 1, 0), innerRows) << static_cast<int>(kind);
        // And it is a pattern, not a flat colour.
        EXPECT_GT(inner + innerRows, 30) << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace tt
