// PrimitiveMeshTests.cpp -- the generated shapes: closed, outward-facing, the right size, built once.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/math/MathAssertions.h"
#include "engine/render/PrimitiveMeshes.h"

namespace Engine {
namespace {

using MathTest::Near;

// One corner is enough to describe the bounds, because the tests take the negated ExpectedMax as
// the minimum.
struct ShapeCase {
    const char* Name;
    PrimitiveShape Shape;
    Vector3 ExpectedMax;  // bounds are symmetric about the origin except where noted
    // False for the plane, a single sheet whose border edges have no neighbouring triangle.
    bool Closed;
};

// Row order matters: the name test compares row i with enum name i, so a new shape goes at its
// enum position and the expected count there changes too.
const ShapeCase Shapes[] = {
    {"box", PrimitiveShape::Box, {0.5f, 0.5f, 0.5f}, true},
    {"sphere", PrimitiveShape::Sphere, {0.5f, 0.5f, 0.5f}, true},
    {"capsule", PrimitiveShape::Capsule, {0.5f, 1.0f, 0.5f}, true},
    {"cylinder", PrimitiveShape::Cylinder, {0.5f, 0.5f, 0.5f}, true},
    {"cone", PrimitiveShape::Cone, {0.5f, 0.5f, 0.5f}, true},
    {"plane", PrimitiveShape::Plane, {0.5f, 0.0f, 0.5f}, false},
};

/// Positions rounded so that vertices duplicated for seams and hard edges compare equal.
using Key = std::tuple<long, long, long>;
// Rounds to steps of 0.0001, so 0.5 and 0.5000001 both become 5000. The tuple also supplies the
// ordering that std::map needs.
Key KeyOf(const Vector3& p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

TEST(PrimitiveMeshes, EveryShapeIsWellFormedAndFacesOutward) {
    for (const ShapeCase& shape : Shapes) {
        SCOPED_TRACE(shape.Name);
        const Mesh& mesh = PrimitiveMeshes::Get(shape.Shape);
        std::string error;
        ASSERT_TRUE(mesh.Validate(error)) << error;
        // An empty mesh would pass the loops below without checking anything.
        ASSERT_GT(mesh.TriangleCount(), 0u);
        EXPECT_TRUE(Near(mesh.BoundsMax, shape.ExpectedMax, 1e-5f));
        EXPECT_TRUE(Near(mesh.BoundsMin, -shape.ExpectedMax, 1e-5f));
        for (const Vector3& normal : mesh.Normals) EXPECT_NEAR(normal.Magnitude(), 1, 1e-5f);
        for (const Vector2& uv : mesh.Uvs) {
            EXPECT_GE(uv.x, 0);
            EXPECT_LE(uv.x, 1);
            EXPECT_GE(uv.y, 0);
            EXPECT_LE(uv.y, 1);
        }

        for (size_t t = 0; t < mesh.TriangleCount(); ++t) {
            const uint32_t ia = mesh.Indices[3 * t], ib = mesh.Indices[3 * t + 1], ic = mesh.Indices[3 * t + 2];
            const Vector3 a = mesh.Positions[ia], b = mesh.Positions[ib], c = mesh.Positions[ic];
            // The cross product points to the side the winding faces, and its length is twice the
            // triangle's area, so a near-zero length means a collapsed triangle.
            const Vector3 face = Vector3::Cross(b - a, c - a);
            ASSERT_GT(face.Magnitude(), 1e-6f) << "triangle " << t << " has no area";
            // Every shape is convex about its origin, so an outward face points away from it...
            const Vector3 centroid = (a + b + c) / 3.0f;
            // The plane passes through the origin, so its centroids are at right angles to its
            // normal and the dot product would be 0. It is checked against +y instead.
            if (shape.Shape != PrimitiveShape::Plane)
                EXPECT_GT(Vector3::Dot(face, centroid), 0) << "triangle " << t << " faces inward";
            else
                EXPECT_GT(face.y, 0) << "the plane faces +y";
            // ... and the same way as the normals its vertices carry.
            const Vector3 vertexNormals = mesh.Normals[ia] + mesh.Normals[ib] + mesh.Normals[ic];
            EXPECT_GT(Vector3::Dot(face, vertexNormals), 0) << "triangle " << t << " winds against its normals";
        }
    }
}

TEST(PrimitiveMeshes, SolidShapesAreClosed) {
    // In a closed surface every edge a->b of one triangle is matched by b->a of another.
    for (const ShapeCase& shape : Shapes) {
        if (!shape.Closed) continue;
        SCOPED_TRACE(shape.Name);
        const Mesh& mesh = PrimitiveMeshes::Get(shape.Shape);
        std::map<std::pair<Key, Key>, int> edges;
        for (size_t t = 0; t < mesh.TriangleCount(); ++t)
            for (int e = 0; e < 3; ++e) {
                const Key from = KeyOf(mesh.Positions[mesh.Indices[3 * t + e]]);
                // The modulo closes the loop, giving the corner pairs 0-1, 1-2 and 2-0.
                const Key to = KeyOf(mesh.Positions[mesh.Indices[3 * t + (e + 1) % 3]]);
                ++edges[{from, to}];
            }
        int open = 0;
        for (const auto& [edge, count] : edges) {
            const auto reverse = edges.find({edge.second, edge.first});
            // A hole leaves an edge with no reverse. A flipped or doubled triangle runs along an
            // edge in the same direction as another one, which makes the count 2.
            if (count != 1 || reverse == edges.end() || reverse->second != 1) ++open;
        }
        EXPECT_EQ(open, 0) << "edges without exactly one opposite partner";
    }
}

TEST(PrimitiveMeshes, RoundSurfacesLieOnTheirShape) {
    for (const Vector3& p : PrimitiveMeshes::Get(PrimitiveShape::Sphere).Positions) EXPECT_NEAR(p.Magnitude(), 0.5f, 1e-5f);
    for (const float ratio : {1.0f, 2.0f, 3.5f}) {
        SCOPED_TRACE(ratio);
        const Mesh& capsule = PrimitiveMeshes::Capsule(ratio);
        // Half the length of the straight part. A ratio of 2 gives 0.5, and the 0.5 cap radius on
        // top reaches 1.0, which is ratio * 0.5. A ratio of 1 gives 0, a plain sphere.
        const float halfSegment = (ratio - 1) * 0.5f;
        for (const Vector3& p : capsule.Positions) {
            // Distance to the axis segment between the two half-sphere centres.
            const Vector3 nearest{0, Mathf::Clamp(p.y, -halfSegment, halfSegment), 0};
            EXPECT_NEAR((p - nearest).Magnitude(), 0.5f, 1e-5f);
        }
        EXPECT_NEAR(capsule.BoundsMax.y, ratio * 0.5f, 1e-5f);
    }
    for (const Vector3& p : PrimitiveMeshes::Get(PrimitiveShape::Cylinder).Positions) {
        // Skips only the vertices at the centre of the two end caps, which sit on the axis at y =
        // +-0.5. All others must be at radius 0.5.
        if (std::abs(p.y) < 0.5f - 1e-6f || std::hypot(p.x, p.z) > 1e-6f) {
            EXPECT_NEAR(std::hypot(p.x, p.z), 0.5f, 1e-5f);
        }
    }
}

TEST(PrimitiveMeshes, MeshesAreBuiltOncePerShapeAndCapsuleProportion) {
    // Addresses are compared, so both calls must return the very same mesh object and not an equal
    // copy.
    for (const ShapeCase& shape : Shapes) EXPECT_EQ(&PrimitiveMeshes::Get(shape.Shape), &PrimitiveMeshes::Get(shape.Shape));
    EXPECT_EQ(&PrimitiveMeshes::Get(PrimitiveShape::Capsule), &PrimitiveMeshes::Capsule(2));
    EXPECT_EQ(&PrimitiveMeshes::Capsule(2.1f), &PrimitiveMeshes::Capsule(2)) << "rounded to the same step";
    EXPECT_NE(&PrimitiveMeshes::Capsule(3), &PrimitiveMeshes::Capsule(2));

    struct Quantized {
        float Requested;
        float Built;
    };
    // Requests below 1 are raised to 1 and large ones stop at the maximum. Between them the
    // nearest quarter wins: 1.12 lies under the midpoint 1.125 and goes to 1, while 1.13 goes to
    // 1.25.
    const Quantized cases[] = {{0.2f, 1}, {-3, 1}, {1, 1}, {1.12f, 1}, {1.13f, 1.25f}, {2.9f, 3}, {100, PrimitiveMeshes::MaxCapsuleRatio}};
    for (const Quantized& c : cases) EXPECT_EQ(PrimitiveMeshes::QuantizeCapsuleRatio(c.Requested), c.Built) << c.Requested;
}

TEST(PrimitiveMeshes, ShapeNamesFollowTheEnumOrder) {
    const EnumNames& names = PrimitiveMeshes::ShapeNames();
    // Stops the test before the loop could index past the six rows of Shapes.
    ASSERT_EQ(names.Count, 6);
    for (int i = 0; i < names.Count; ++i) EXPECT_STREQ(names.Names[i], Shapes[i].Name);
}

}  // namespace
}  // namespace Engine
