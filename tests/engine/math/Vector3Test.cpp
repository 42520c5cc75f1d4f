// Vector3Test.cpp -- handedness, projections, angles and the degenerate inputs gameplay code feeds in.
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include "engine/math/MathAssertions.h"
#include "engine/math/Quaternion.h"

namespace Engine {
namespace {

using MathTest::Near;

// The order of the operands decides the sign: Forward x Right gives Up, while Forward x Up gives
// Left. The plain numbers pin the component formula, {2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4} = {-3, 6,
// -3}, and parallel vectors give zero.
TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    struct Case { Vector3 a, b, expected; };
    const Case cases[] = {
        {Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {Vector3::Right(), Vector3::Up(), Vector3::Forward()},
        {Vector3::Forward(), Vector3::Right(), Vector3::Up()},
        {Vector3::Forward(), Vector3::Up(), Vector3::Left()},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
        {{2, 0, 0}, {4, 0, 0}, Vector3::Zero()},
    };
    for (const Case& c : cases) EXPECT_EQ(Vector3::Cross(c.a, c.b), c.expected) << c.a << " x " << c.b;
}

TEST(Vector3, NormalizedIsUnitOrZeroForTinyVectors) {
    EXPECT_TRUE(Near(Vector3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f}, 1e-6f));
    EXPECT_NEAR((Vector3{1e3f, -2e3f, 5e2f}).Normalized().Magnitude(), 1.0f, 1e-6f);
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    // Not quite zero, but about 1.4e-7 long, which is below the length that still gets normalised.
    EXPECT_EQ((Vector3{1e-7f, 0, -1e-7f}).Normalized(), Vector3::Zero());
}

// Three properties define the split for each normal: the parts add up to the vector, one is
// perpendicular to the normal, and the other is parallel to it, so its cross product with the
// normal vanishes.
TEST(Vector3, ProjectionsSplitAVectorAlongAndAcrossANormal) {
    const Vector3 v{3, 4, 5};
    // None of these has unit length, so a projection that forgot to divide by the squared length
    // would fail. For {0, 2, 0} the dot product is 8, 8 / 4 = 2, and 2 * {0, 2, 0} gives {0, 4, 0}
    // along and {3, 0, 5} across.
    const Vector3 normals[] = {{0, 2, 0}, {1, 1, 0}, {-0.3f, 0.2f, 5}};
    for (const Vector3& n : normals) {
        SCOPED_TRACE(testing::Message() << "normal " << n);
        Vector3 along = Vector3::Project(v, n);
        Vector3 across = Vector3::ProjectOnPlane(v, n);
        EXPECT_TRUE(Near(along + across, v, 1e-5f));
        EXPECT_NEAR(Vector3::Dot(across, n), 0, 1e-5f);
        EXPECT_NEAR(Vector3::Cross(along, n).Magnitude(), 0, 1e-5f);
    }
    EXPECT_TRUE(Near(Vector3::Project(v, {0, 10, 0}), {0, 4, 0}, 1e-6f)) << "normal length must not matter";
    // With no normal to project on, nothing lies along it and the whole vector counts as across,
    // so the two parts still add up to the input.
    EXPECT_EQ(Vector3::Project(v, Vector3::Zero()), Vector3::Zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::Zero()), v);
}

// Reflection takes away twice the part along the unit normal: {1, -1, 0} has -1 along Up, so
// adding 2 * Up gives {1, 1, 0}.
TEST(Vector3, ReflectMirrorsOffASurface) {
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::Up()), {1, 1, 0}, 1e-6f));
    EXPECT_TRUE(Near(Vector3::Reflect({0, 0, 2}, Vector3::Back()), {0, 0, -2}, 1e-6f));
    EXPECT_TRUE(Near(Vector3::Reflect({1, 0, 0}, Vector3::Up()), {1, 0, 0}, 1e-6f)) << "grazing stays put";
}

// The 1e-4 tolerance is a hundredth of the 0.01 degree case, so an answer rounded down to zero
// fails there. Left and Right both give 90 because the sign is dropped, and a zero vector gives 0.
TEST(Vector3, AngleIsUnsignedDegreesAndKeepsSmallAnglesPrecise) {
    struct Case { Vector3 from, to; float expected; };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), 90},
        {Vector3::Forward(), Vector3::Left(), 90},
        {Vector3::Forward(), Vector3::Back(), 180},
        {{1, 1, 0}, {5, 0, 0}, 45},
        {{0, 0, 1}, {0, 0, 7}, 0},
        // 0.01 degrees: acos of the dot product would round this to zero in float.
        {{0, 0, 1}, {0.000174533f, 0, 1}, 0.01f},
        {Vector3::Zero(), Vector3::Up(), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-4f) << c.from << " to " << c.to;
}

// Rotates a vector by a known angle and measures it back, so both functions must share one sign
// convention. Each axis is perpendicular to its start vector; otherwise the angle between the
// vectors would be smaller than the rotation.
TEST(Vector3, SignedAngleAgreesWithAngleAxis) {
    struct Case { Vector3 from, axis; float degrees; };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Up(), 90},    {Vector3::Forward(), Vector3::Up(), -45},
        {Vector3::Right(), Vector3::Forward(), 30}, {Vector3::Up(), Vector3::Right(), -120},
        {{1, 0, 1}, Vector3::Up(), 170},
    };
    for (const Case& c : cases) {
        Vector3 to = Quaternion::AngleAxis(c.degrees, c.axis) * c.from;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, to, c.axis), c.degrees, 1e-3f)
            << c.degrees << " about " << c.axis << " from " << c.from;
    }
    // Pins the sign without the quaternion, since a convention flipped in both functions would
    // pass the loop above.
    EXPECT_EQ(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90);
}

TEST(Vector3, MoveTowardsAndClampMagnitudeNeverOvershoot) {
    const Vector3 start{0, 0, 0}, target{3, 0, 4};
    EXPECT_TRUE(Near(Vector3::MoveTowards(start, target, 1), {0.6f, 0, 0.8f}, 1e-6f));
    // The target is exactly 5 away, so this is the boundary where the step just reaches it.
    EXPECT_EQ(Vector3::MoveTowards(start, target, 5), target);
    EXPECT_EQ(Vector3::MoveTowards(start, target, 50), target);
    // Zero distance leaves no direction to step in; the result must still be the target.
    EXPECT_EQ(Vector3::MoveTowards(target, target, 1), target);

    // The vector is 5 long, so a limit of 2 scales it by 0.4; the limit of 6 below leaves it
    // alone.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(target, 2), {1.2f, 0, 1.6f}, 1e-6f));
    EXPECT_EQ(Vector3::ClampMagnitude(target, 6), target);
}

TEST(Vector3, ComponentHelpers) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[2], 3);
    v[1] = 9;
    EXPECT_EQ(v, (Vector3{1, 9, 3}));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), (Vector3{4, 10, 18}));
    // Each component is picked on its own, so the result can mix both inputs.
    EXPECT_EQ(Vector3::Min({1, 5, -2}, {3, 0, -1}), (Vector3{1, 0, -2}));
    EXPECT_EQ(Vector3::Max({1, 5, -2}, {3, 0, -1}), (Vector3{3, 5, -1}));
    // Lerp holds the factor 2 to 1 and stops at the end point, while LerpUnclamped carries on to
    // twice the distance.
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2), (Vector3{2, 4, 6}));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 2), (Vector3{4, 8, 12}));
    EXPECT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5);
}

}  // namespace
}  // namespace Engine
