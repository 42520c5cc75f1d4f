// Matrix4x4Test.cpp -- layout, transform consistency with quaternions, inverses and the projection mapping.
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/math/MathAssertions.h"

namespace Engine {
namespace {

using MathTest::Near;

// Checks matrices against independent routes to the same answer: quaternion rotation, the product
// of separate translate, rotate and scale matrices, and multiplying by the inverse. The transforms
// and points below are shared by several tests, so a row added there widens all of them.
// Projection tests send known view-space points to clip space and compare the corners and edges.
// The test for bad parameters also uses the process-wide log, which it silences first and restores
// at the end.
struct Transform {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// Uneven scales combined with rotations expose a wrong multiplication order, which a uniform scale
// would hide. The camera test uses only the position and euler of each row.
const Transform Transforms[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-5, 0.5f, 12}, {30, -45, 60}, {2, 3, 4}},
    {{100, -200, 50}, {-80, 170, 10}, {0.5f, 0.25f, 8}},
    {{0, 10, 0}, {90, 30, 0}, {-1, 1, 1}},  // a mirror
};

// The origin isolates translation, the three unit vectors isolate one matrix column each, and the
// last two mix all the axes.
const Vector3 Points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.5f, -2, 3}, {-10, 4, 0.25f}};

TEST(Matrix4x4, IsColumnMajorWithTranslationInTheLastColumn) {
    Matrix4x4 moved = Matrix4x4::Translate({7, 8, 9});
    EXPECT_EQ(moved.m[12], 7);
    EXPECT_EQ(moved.m[13], 8);
    EXPECT_EQ(moved.m[14], 9);
    EXPECT_EQ(moved(0, 3), 7);
    EXPECT_EQ(moved.GetColumn(3), (Vector4{7, 8, 9, 1}));
    EXPECT_EQ(moved.GetRow(0), (Vector4{1, 0, 0, 7}));
    EXPECT_EQ(Matrix4x4{}, Matrix4x4::Identity());

    Matrix4x4 m;
    m(1, 2) = 5;
    // Element (row, column) is stored at column * 4 + row, so (1, 2) is m[9].
    EXPECT_EQ(m.m[2 * 4 + 1], 5);
    EXPECT_EQ(m.Transpose()(2, 1), 5);
    EXPECT_EQ(m.Transpose().Transpose(), m);
}

TEST(Matrix4x4, RotateMatchesQuaternionRotation) {
    for (float x = -90; x <= 180; x += 45)
        for (float y = 0; y < 360; y += 60)
            for (float z = -60; z <= 60; z += 60) {
                // The loops cover pitches of exactly 90 and beyond, where Euler angles are
                // ambiguous but the matrix and the quaternion must still agree.
                Quaternion q = Quaternion::Euler(x, y, z);
                Matrix4x4 r = Matrix4x4::Rotate(q);
                for (const Vector3& p : Points)
                    EXPECT_TRUE(Near(r.MultiplyVector(p), q * p, 1e-4f)) << "Euler(" << x << ", " << y << ", " << z << ")";
            }
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    for (const Transform& t : Transforms) {
        SCOPED_TRACE(testing::Message() << "TRS " << t.position << " " << t.euler << " " << t.scale);
        Quaternion rotation = Quaternion::Euler(t.euler);
        Matrix4x4 trs = Matrix4x4::TRS(t.position, rotation, t.scale);
        // Read the product from right to left: scale touches the point first and translation last.
        // Swapping any two would skew or displace the uneven rows.
        EXPECT_TRUE(Near(trs, Matrix4x4::Translate(t.position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(t.scale),
                         1e-4f));
        // Compared exactly: the position must come back unchanged by rotation and scale.
        EXPECT_EQ(trs.GetPosition(), t.position);
        for (const Vector3& p : Points) {
            Vector3 expected = t.position + rotation * Vector3::Scale(t.scale, p);
            EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected, 1e-3f));
            EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected, 1e-3f));
            // MultiplyVector treats its input as a direction, so the expected value leaves out
            // t.position.
            EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(t.scale, p), 1e-3f));
        }
    }
}

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    for (const Transform& t : Transforms) {
        SCOPED_TRACE(testing::Message() << "TRS " << t.position << " " << t.euler << " " << t.scale);
        Matrix4x4 trs = Matrix4x4::TRS(t.position, Quaternion::Euler(t.euler), t.scale);
        Matrix4x4 inverse = trs.Inverse();
        EXPECT_TRUE(Near(trs * inverse, Matrix4x4::Identity(), 1e-4f));
        EXPECT_TRUE(Near(inverse * trs, Matrix4x4::Identity(), 1e-4f));
        // A rotation has determinant 1 and translation adds nothing, so only the scales remain: 2
        // * 3 * 4 = 24 for the third row and -1 for the mirror.
        EXPECT_NEAR(trs.Determinant(), t.scale.x * t.scale.y * t.scale.z, 1e-3f);
    }
}

TEST(Matrix4x4, InverseHandlesProjectionsAndRejectsSingularMatrices) {
    // The last row of a perspective matrix is not 0, 0, 0, 1, so a shortcut that inverts only
    // rotation, scale and translation would fail here.
    Matrix4x4 projection = Matrix4x4::Perspective(60, 1.5f, 0.1f, 100);
    EXPECT_TRUE(Near(projection * projection.Inverse(), Matrix4x4::Identity(), 1e-4f));
    const Vector3 ndc{0.3f, -0.4f, 0.5f};
    // Going from clip space to view space and back also needs the divide by w in both
    // MultiplyPoint calls.
    EXPECT_TRUE(Near(projection.MultiplyPoint(projection.Inverse().MultiplyPoint(ndc)), ndc, 1e-4f));

    // Scaling y by 0 loses that coordinate for good, so no inverse exists. The zero matrix is the
    // answer for that case, and callers can compare against it.
    Matrix4x4 flattened = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(flattened.Determinant(), 0);
    EXPECT_EQ(flattened.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, ProductAppliesTheRightOperandFirst) {
    Matrix4x4 a = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    Matrix4x4 b = Matrix4x4::TRS({-4, 0, 1}, Quaternion::Euler(45, 0, 0), {1, 3, 1});
    for (const Vector3& p : Points) EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));

    Quaternion qa = Quaternion::Euler(10, 20, 30), qb = Quaternion::Euler(-50, 60, 70);
    // Quaternion and matrix products must follow the same order, or converting before or after
    // combining would give different rotations.
    EXPECT_TRUE(Near(Matrix4x4::Rotate(qa * qb), Matrix4x4::Rotate(qa) * Matrix4x4::Rotate(qb), 1e-5f));
    // A direction carries w = 0, which cancels the translation column, so moving by (1, 0, 0)
    // leaves it alone.
    EXPECT_EQ(Matrix4x4::Translate({1, 0, 0}) * Vector4::Direction({0, 1, 0}), (Vector4{0, 1, 0, 0}));
}

// Holds one projection for the tests below, along with the measure needed to place points exactly
// on the edges of its view.
class PerspectiveTest : public testing::Test {
protected:
    static constexpr float FovY = 60, Aspect = 16.0f / 9.0f, NearPlane = 0.3f, FarPlane = 1000;
    const Matrix4x4 _projection = Matrix4x4::Perspective(FovY, Aspect, NearPlane, FarPlane);
    // Half the height of the view at distance 1, tan(30 degrees) or about 0.577 here. It grows in
    // step with distance, so the top edge at depth 10 is at 5.77. Multiplying by Aspect gives the
    // half width.
    const float _halfHeightAtOne = std::tan(FovY * 0.5f * Mathf::Deg2Rad);
};

TEST_F(PerspectiveTest, MapsTheFrustumOntoTheClipCube) {
    struct Case { Vector3 view, ndc; };
    // View space looks along +z. The near plane maps to z = -1 and the far plane to 1, and points
    // on the side edges map to 1 or -1 at whatever depth they sit.
    const Case cases[] = {
        {{0, 0, NearPlane}, {0, 0, -1}},
        {{0, 0, FarPlane}, {0, 0, 1}},
        {{0, _halfHeightAtOne * 10, 10}, {0, 1, 0}},
        {{0, -_halfHeightAtOne * NearPlane, NearPlane}, {0, -1, -1}},
        {{_halfHeightAtOne * Aspect * 50, 0, 50}, {1, 0, 0}},
        {{-_halfHeightAtOne * Aspect * FarPlane, 0, FarPlane}, {-1, 0, 1}},
    };
    for (const Case& c : cases) {
        Vector3 ndc = _projection.MultiplyPoint(c.view);
        // NDC z only matters at the ends here; mid-range depth is non-linear.
        Vector3 expected = c.ndc;
        // Copying the computed z makes that component match itself, so only x and y are tested at
        // mid-range. The exact float comparison works because the rows use the same two constants.
        if (c.view.z != NearPlane && c.view.z != FarPlane) expected.z = ndc.z;
        EXPECT_TRUE(Near(ndc, expected, 1e-4f)) << "view " << c.view;
    }
}

TEST_F(PerspectiveTest, ClipWIsDistanceInFrontOfTheCamera) {
    Vector4 ahead = _projection * Vector4::Point({1, 2, 5});
    // w carries the view-space z unchanged, 5 here, and is what x, y and z are later divided by.
    EXPECT_FLOAT_EQ(ahead.w, 5);
    Vector4 behind = _projection * Vector4::Point({0, 0, -5});
    EXPECT_LT(behind.w, 0) << "points behind the camera must clip";
    // Depth grows monotonically with distance.
    EXPECT_LT(_projection.MultiplyPoint({0, 0, 1}).z, _projection.MultiplyPoint({0, 0, 2}).z);
}

TEST(Matrix4x4, BadProjectionParametersLogAndReturnIdentity) {
    struct Case { float fovY, aspect, nearPlane, farPlane; };
    // Each row breaks one rule: the field of view lies strictly between 0 and 180, aspect and near
    // are above zero, and far is beyond near. The NaN row checks that the test for bad values also
    // catches a number that fails every comparison.
    const Case cases[] = {{0, 1, 0.1f, 10}, {180, 1, 0.1f, 10}, {60, 0, 0.1f, 10}, {60, 1, 0, 10},
                          {60, 1, -1, 10},  {60, 1, 10, 10},    {60, 1, 10, 5},    {NAN, 1, 0.1f, 10}};
    Log::SetEcho(false);
    for (const Case& c : cases) {
        // Cleared for each row, so the one diagnostic found below must come from this call and not
        // from an earlier row.
        Log::Clear();
        EXPECT_EQ(Matrix4x4::Perspective(c.fovY, c.aspect, c.nearPlane, c.farPlane), Matrix4x4::Identity())
            << "fovY " << c.fovY << " aspect " << c.aspect << " near " << c.nearPlane << " far " << c.farPlane;
        auto diagnostics = Log::RecentDiagnostics(1);
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_NE(diagnostics[0].find("Perspective"), std::string::npos) << diagnostics[0];
    }
    Log::Clear();
    // Left equals right, so the box has no width and scaling by it would divide by zero.
    EXPECT_EQ(Matrix4x4::Orthographic(0, 0, -1, 1, 0, 1), Matrix4x4::Identity());
    EXPECT_EQ(Log::RecentDiagnostics(1).size(), 1u);
    Log::Clear();
    Log::SetEcho(true);
}

TEST(Matrix4x4, OrthographicMapsTheBoxOntoTheClipCube) {
    Matrix4x4 ortho = Matrix4x4::Orthographic(0, 1920, 0, 1080, 0.1f, 100);
    EXPECT_TRUE(Near(ortho.MultiplyPoint({0, 0, 0.1f}), {-1, -1, -1}, 1e-5f));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({1920, 1080, 100}), {1, 1, 1}, 1e-5f));
    // The centre of the box: half of 1920, half of 1080, and (0.1 + 100) / 2 = 50.05 in depth.
    // Unlike perspective, depth is linear here, so the middle maps to 0.
    EXPECT_TRUE(Near(ortho.MultiplyPoint({960, 540, 50.05f}), {0, 0, 0}, 1e-5f));
}

TEST(Matrix4x4, WorldToCameraIsTheInverseOfTheCameraTransform) {
    for (const Transform& t : Transforms) {
        SCOPED_TRACE(testing::Message() << "camera at " << t.position << " facing " << t.euler);
        Quaternion rotation = Quaternion::Euler(t.euler);
        Matrix4x4 view = Matrix4x4::WorldToCamera(t.position, rotation);
        // The scale is fixed at one: a view matrix undoes only where the camera stands and how it
        // is turned.
        EXPECT_TRUE(Near(view, Matrix4x4::TRS(t.position, rotation, Vector3::One()).Inverse(), 1e-3f));
        // What the camera sees ahead, to its right and above lands on +z, +x and +y of view space.
        EXPECT_TRUE(Near(view.MultiplyPoint(t.position + rotation * Vector3{0, 0, 7}), {0, 0, 7}, 1e-3f));
        EXPECT_TRUE(Near(view.MultiplyPoint(t.position + rotation * Vector3{2, 3, 0}), {2, 3, 0}, 1e-3f));
    }
}

TEST(Matrix4x4, LookAtCentresTheTargetInFrontOfTheCamera) {
    const Vector3 eye{3, 4, -10}, target{-2, 1, 5};
    Matrix4x4 view = Matrix4x4::LookAt(eye, target);
    // The target ends on the +z axis with its distance kept. The offset is (-5, -3, 15), so z is
    // about 16.09.
    EXPECT_TRUE(Near(view.MultiplyPoint(target), {0, 0, Vector3::Distance(eye, target)}, 1e-4f));
    EXPECT_GT(view.MultiplyPoint(eye + Vector3::Up()).y, 0) << "world up stays up on screen";

    // The view matrix stands on the right so that it is applied first, taking world points to view
    // space before projection.
    Matrix4x4 viewProjection = Matrix4x4::Perspective(60, 1, 0.1f, 100) * view;
    Vector3 ndc = viewProjection.MultiplyPoint(target);
    EXPECT_NEAR(ndc.x, 0, 1e-5f);
    EXPECT_NEAR(ndc.y, 0, 1e-5f);
    // At about 16 units the target lies between the planes at 0.1 and 100, so its depth must fall
    // strictly inside the clip range.
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
}

}  // namespace
}  // namespace Engine
