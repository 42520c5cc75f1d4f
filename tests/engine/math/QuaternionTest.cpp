// QuaternionTest.cpp -- known rotations, Euler order and read-back, look rotations and interpolation.
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/MathAssertions.h"

namespace Engine {
namespace {

using MathTest::Near;
using MathTest::SameAngles;
using MathTest::SameRotation;

// Tests rotations by what they do to vectors and by the angle between them, seldom by raw
// components, because q and -q mean the same rotation. Composed gives a second way to build an
// Euler rotation, against which Quaternion::Euler is checked. The read-back tests then turn
// quaternions into angles, first against known values and then by rebuilding the rotation. The
// look-rotation and interpolation tests each have a fixture, the first for a shared check and the
// second for shared endpoints. Tolerances for vectors are in units of length and those for
// rotations in degrees.
constexpr float VectorTolerance = 1e-5f;
constexpr float DegreeTolerance = 1e-3f;

// The reference for Euler order, built from three single-axis turns. The rightmost factor acts
// first, so the roll about z comes first, then the pitch about x, then the yaw about y.
Quaternion Composed(float x, float y, float z) {
    return Quaternion::AngleAxis(y, Vector3::Up()) * Quaternion::AngleAxis(x, Vector3::Right()) *
           Quaternion::AngleAxis(z, Vector3::Forward());
}

TEST(Quaternion, KnownRotationsOfAxes) {
    struct Case { Vector3 euler, input, expected; };
    // The combined rows can be followed by hand. For {90, 90, 90} on Right, the roll takes it to
    // Up, the pitch takes Up to Forward, and the yaw takes Forward back to Right.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {{0, -90, 0}, Vector3::Forward(), Vector3::Left()},
        {{0, 180, 0}, Vector3::Forward(), Vector3::Back()},
        {{90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        {{-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
        {{90, 0, 0}, Vector3::Up(), Vector3::Forward()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        {{0, 0, 90}, Vector3::Up(), Vector3::Left()},
        {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
        // Order z, then x, then y, each about the world axis; any other order lands elsewhere.
        {{90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},
        {{90, 90, 90}, Vector3::Right(), Vector3::Right()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected, VectorTolerance))
            << "Euler" << c.euler << " * " << c.input;
}

TEST(Quaternion, EulerIsYawTimesPitchTimesRoll) {
    // Ranges run past a full turn on both sides, so inputs that need wrapping are covered. The
    // uneven y and z steps reach many angles that are not multiples of 45.
    for (float x = -180; x <= 540; x += 45)
        for (float y = -135; y <= 405; y += 67.5f)
            for (float z = -170; z <= 370; z += 54) {
                SCOPED_TRACE(testing::Message() << "Euler(" << x << ", " << y << ", " << z << ")");
                EXPECT_TRUE(SameRotation(Quaternion::Euler(x, y, z), Composed(x, y, z), DegreeTolerance));
            }
}

TEST(Quaternion, AngleAxisTurnsByTheGivenAngleAboutAnyLengthAxis) {
    // The axis has length 5. If it were not normalized, the result would not be a unit quaternion
    // and the turn would not be 30 degrees.
    Quaternion q = Quaternion::AngleAxis(30, {0, 5, 0});
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1, 1e-6f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), 30, DegreeTolerance);
    EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 30, 0), DegreeTolerance));
    // Turning by -300 ends in the same place as turning by 60, and Angle reports the shorter way.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(-300, {1, 1, 1})), 60, DegreeTolerance);
    // A zero axis names no direction to turn about, so the angle is ignored. The tolerance of 0
    // demands an angle of exactly zero from identity.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity(), 0));
}

TEST(Quaternion, EulerAnglesReadBackInZeroTo360) {
    struct Case { Vector3 input, expected; };
    // Each angle is wrapped into one lap, so -370 reads back as 350 and 725 as 5. For {-100, 30,
    // 40} the pitch is past vertical, so the read-back is 180 + 100 = 280, 30 + 180 = 210 and 40 +
    // 180 = 220.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{370, -370, 725}, {10, 350, 5}},
        {{0, 720, 0}, {0, 0, 0}},
        {{-45, -135, -170}, {315, 225, 190}},
        {{89.5f, 10, 20}, {89.5f, 10, 20}},
        // Pitch past vertical reads back as the equivalent (180 - x, y + 180, z + 180).
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{-100, 30, 40}, {280, 210, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << c.input);
        Vector3 angles = Quaternion::Euler(c.input).EulerAngles();
        EXPECT_TRUE(SameAngles(angles, c.expected, DegreeTolerance));
        for (int axis = 0; axis < 3; ++axis) {
            // SameAngles accepts 360 as 0, so the half-open range needs its own check on every
            // axis.
            EXPECT_GE(angles[axis], 0.0f);
            EXPECT_LT(angles[axis], 360.0f);
        }
    }
}

TEST(Quaternion, EulerAnglesAtGimbalLockPutTheFreeTurnInYaw) {
    struct Case { Vector3 input, expected; };
    // At a pitch of exactly 90 or -90, yaw and roll turn about the same line and cannot be told
    // apart. Roll is therefore reported as 0 and yaw carries both: 30 - 20 = 10 looking down, 30 +
    // 20 = 50 looking up.
    const Case cases[] = {
        {{90, 0, 0}, {90, 0, 0}},
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 20}, {90, 10, 0}},    // looking down, yaw and roll cancel: only y - z matters
        {{-90, 30, 20}, {270, 50, 0}},  // looking up, they add: y + z
        {{270, 0, 45}, {270, 45, 0}},
        {{450, -30, 0}, {90, 330, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << c.input);
        Quaternion q = Quaternion::Euler(c.input);
        Vector3 angles = q.EulerAngles();
        EXPECT_TRUE(SameAngles(angles, c.expected, 0.01f));
        // The angles differ from the input, so this confirms that they still describe the same
        // rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 0.01f));
    }
}

TEST(Quaternion, EulerRoundTripGivesTheSameRotation) {
    // Pitches crowd around 90 and -90 from both sides, where reading angles back is most sensitive
    // to rounding. Only the rebuilt rotation is compared, since the angles themselves may be a
    // different but equal triple.
    const float pitches[] = {-270, -135, -90.001f, -89.99f, -45, -1, 0, 0.001f, 30, 89.9f, 89.999f, 90.001f, 135, 400};
    for (float x : pitches)
        for (float y = -180; y <= 540; y += 41)
            for (float z = -190; z <= 370; z += 37) {
                SCOPED_TRACE(testing::Message() << "Euler(" << x << ", " << y << ", " << z << ")");
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 angles = q.EulerAngles();
                EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), q, 0.01f)) << "read back " << angles;
            }
}

TEST(Quaternion, AngleIsShortestAndPreciseForSmallTurns) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    // Flipping all four signs leaves the rotation as it was, but makes the dot product with the
    // original negative. Angle has to ignore that sign, or it would report a full turn.
    Quaternion negated{-a.x, -a.y, -a.z, -a.w};
    EXPECT_EQ(Quaternion::Angle(a, negated), 0) << "q and -q are the same rotation";
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 180, 0)), 180, DegreeTolerance);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 270, 0)), 90, DegreeTolerance);
    // The cosine of half this angle differs from 1 by about 4e-9, less than a float can show next
    // to 1. An angle taken from acos of the dot product alone would lose the turn.
    EXPECT_NEAR(Quaternion::Angle(a, a * Quaternion::AngleAxis(0.01f, Vector3::Right())), 0.01f, 1e-4f);
    // These two lines bracket the limit: a turn of 0.0005 degrees counts as equal and one of 0.01
    // does not.
    EXPECT_TRUE(Quaternion::Approximately(a, a * Quaternion::AngleAxis(0.0005f, Vector3::Up())));
    EXPECT_FALSE(Quaternion::Approximately(a, a * Quaternion::AngleAxis(0.01f, Vector3::Up())));
}

TEST(Quaternion, CompositionAppliesTheRightHandOperandFirst) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0);
    Quaternion pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Up(), yaw * (pitch * Vector3::Up()), VectorTolerance));
    // Pitch takes Up to Forward, then yaw takes Forward to Right. In the other order yaw would
    // leave Up alone and the result would be Forward.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Up(), Vector3::Right(), VectorTolerance));
    Quaternion q = Quaternion::Euler(15, 25, 35);
    // The inverse is computed from the old q before the assignment changes it, so the product is
    // identity.
    q *= Quaternion::Inverse(q);
    EXPECT_TRUE(SameRotation(q, Quaternion::Identity(), DegreeTolerance));
}

TEST(Quaternion, InverseUndoesARotationEvenWhenNotUnit) {
    Quaternion q = Quaternion::Euler(40, -70, 120);
    Vector3 v{1, 2, 3};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, VectorTolerance));
    // For a quaternion of length 3, the conjugate alone would give a product 9 times too long, so
    // this case separates a true inverse from a mere conjugate.
    Quaternion scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(scaled) * scaled, Quaternion::Identity(), DegreeTolerance));
    // A zero quaternion has no direction to scale up to length one, and identity stands in for it
    // without a division by zero.
    EXPECT_TRUE(SameRotation(Quaternion{0, 0, 0, 0}.Normalized(), Quaternion::Identity(), 0));
}

// Groups the LookRotation tests around one shared check of the resulting axes. How far the view is
// rolled is left to each test, because that depends on the up vector it passes.
class LookRotationTest : public testing::Test {
protected:
    // The result must be a proper rotation with +z on forward and +y perpendicular to it.
    static void ExpectLooksAlong(const Quaternion& q, const Vector3& forward) {
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
        EXPECT_TRUE(Near(q * Vector3::Forward(), forward.Normalized(), VectorTolerance));
        EXPECT_NEAR(Vector3::Dot(q * Vector3::Up(), forward.Normalized()), 0, VectorTolerance);
        // Up cross Forward must be Right, as it is for the unrotated axes. Together with the two
        // checks above, this fixes all three axes.
        EXPECT_TRUE(Near(Vector3::Cross(q * Vector3::Up(), q * Vector3::Forward()), q * Vector3::Right(),
                         VectorTolerance));
    }
};

TEST_F(LookRotationTest, HorizontalAxesKeepUpUp) {
    struct Case { Vector3 forward; Vector3 expectedEuler; };
    // Facing a horizontal direction needs yaw alone, so each row names the plain Euler yaw that
    // must match.
    const Case cases[] = {
        {Vector3::Forward(), {0, 0, 0}}, {Vector3::Right(), {0, 90, 0}},
        {Vector3::Back(), {0, 180, 0}},  {Vector3::Left(), {0, 270, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward);
        Quaternion q = Quaternion::LookRotation(c.forward);
        ExpectLooksAlong(q, c.forward);
        EXPECT_TRUE(Near(q * Vector3::Up(), Vector3::Up(), VectorTolerance));
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.expectedEuler), DegreeTolerance));
    }
}

TEST_F(LookRotationTest, ForwardParallelToUpStillGivesAValidRotation) {
    struct Case { Vector3 forward, up, expectedUp; };
    // Forward and up lie on one line here, or up is zero, so their cross product vanishes and
    // gives no right-hand axis. Each row states the up direction expected from the fallback. The
    // third row shows that neither vector's length nor up's sign changes the answer.
    const Case cases[] = {
        {Vector3::Up(), Vector3::Up(), Vector3::Back()},      // pitch up: the top of the view tips back
        {Vector3::Down(), Vector3::Up(), Vector3::Forward()},  // pitch down: it tips forward
        {{0, 3, 0}, {0, -2, 0}, Vector3::Back()},
        {Vector3::Right(), Vector3::Right(), Vector3::Up()},
        {Vector3::Forward(), Vector3::Zero(), Vector3::Up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward << " up " << c.up);
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectLooksAlong(q, c.forward);
        EXPECT_TRUE(Near(q * Vector3::Up(), c.expectedUp, VectorTolerance));
    }
}

TEST_F(LookRotationTest, ArbitraryDirectionKeepsUpAsCloseAsPossible) {
    struct Case { Vector3 forward, up; };
    // The up vector need not be perpendicular to forward, only off its line. The last row is about
    // 0.06 degrees from vertical, which must still follow the given up and not the fallback for
    // parallel vectors.
    const Case cases[] = {
        {{1, 2, 3}, Vector3::Up()},
        {{-4, -1, 0.5f}, Vector3::Up()},
        {{0.3f, 0.9f, -0.2f}, {1, 1, 0}},
        {Vector3::Forward(), Vector3::Right()},  // rolled onto its side
        {{0, 1, 1e-3f}, Vector3::Up()},          // nearly vertical but still defined
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forward " << c.forward << " up " << c.up);
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        ExpectLooksAlong(q, c.forward);
        // Removing the part of up that lies along forward leaves the nearest direction the rotated
        // +y can take. The wider tolerance leaves room for the nearly vertical row, where little
        // remains after the projection.
        Vector3 closestUp = Vector3::ProjectOnPlane(c.up, c.forward).Normalized();
        EXPECT_TRUE(Near(q * Vector3::Up(), closestUp, 1e-4f));
    }
}

TEST_F(LookRotationTest, ZeroForwardGivesIdentity) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity(), 0));
    // A length of 1e-8 is treated as zero too, since normalizing it would turn rounding noise into
    // a direction.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 1e-8f, 0}, Vector3::Right()), Quaternion::Identity(), 0));
}

TEST(Quaternion, FromToRotationTakesTheShortestTurn) {
    struct Case { Vector3 from, to; };
    // Lengths differ within some rows because only direction matters. Exactly opposite vectors
    // have a zero cross product, so the axis must be picked another way, and the nearly opposite
    // row sits right beside that switch.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {{1, 2, 3}, {-3, 0.5f, 2}},
        {{0, 0, 5}, {0, 0, 2}},
        {Vector3::Forward(), Vector3::Back()},
        {Vector3::Up(), Vector3::Down()},
        {Vector3::Right(), Vector3::Left()},
        {{1, 1, 1}, {-1, -1, -1}},
        {{0, 0, 1}, {1e-3f, 0, -1}},  // nearly opposite
        {{0, 0, 1}, {1e-3f, 0, 1}},   // nearly the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), VectorTolerance));
        // Many rotations carry one direction onto another. Only the shortest has a turn equal to
        // the angle between the vectors, so this rules out any added twist.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 0.01f);
    }
    // Any axis perpendicular to Forward would give a valid half turn. Up staying in place shows
    // that the vertical axis was chosen.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Up(), Vector3::Up(),
                     VectorTolerance))
        << "turning round from Forward is a yaw";
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity(), 0));
}

// Two fixed orientations with all three Euler angles different, so the arc between them does not
// follow a single coordinate axis.
class InterpolationTest : public testing::Test {
protected:
    const Quaternion _from = Quaternion::Euler(10, 20, 30);
    const Quaternion _to = Quaternion::Euler(-40, 100, 5);
    // Declared last because it is computed from the two members above, which are initialized in
    // declaration order.
    const float _total = Quaternion::Angle(_from, _to);
};

TEST_F(InterpolationTest, SlerpHitsEndpointsAndMovesAtConstantSpeed) {
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(_from, _to, 0), _from, DegreeTolerance));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(_from, _to, 1), _to, DegreeTolerance));
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        SCOPED_TRACE(testing::Message() << "t = " << t);
        Quaternion q = Quaternion::Slerp(_from, _to, t);
        // Constant speed means that the angle covered is proportional to t. Checking the remainder
        // as well shows that the point lies on the shortest arc and not merely at the right
        // distance from its start.
        EXPECT_NEAR(Quaternion::Angle(_from, q), t * _total, 0.01f);
        EXPECT_NEAR(Quaternion::Angle(q, _to), (1 - t) * _total, 0.01f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(_from, _to, 1.5f), _to, DegreeTolerance)) << "t is clamped";
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(_from, _to, -1), _from, DegreeTolerance));
}

TEST_F(InterpolationTest, SlerpTakesTheShortPath) {
    // The same target with its signs flipped. Blending toward it unchanged would go the long way
    // round, so Slerp must give the result it gives for _to.
    Quaternion negated{-_to.x, -_to.y, -_to.z, -_to.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(_from, negated, 0.3f), Quaternion::Slerp(_from, _to, 0.3f),
                             DegreeTolerance));
    // 270 degrees of yaw is 90 the other way, so halfway is -45, not 135.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(Quaternion::Identity(), Quaternion::Euler(0, 270, 0), 0.5f),
                             Quaternion::Euler(0, -45, 0), DegreeTolerance));
}

TEST_F(InterpolationTest, SlerpUnclampedCarriesOnAlongTheArc) {
    Quaternion step = Quaternion::Euler(0, 30, 0);
    // Factors outside 0 to 1 continue the same turn: 2 doubles the 30 degrees to 60, and -1 goes
    // 30 the other way.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(), step, 2), Quaternion::Euler(0, 60, 0),
                             DegreeTolerance));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(), step, -1), Quaternion::Euler(0, -30, 0),
                             DegreeTolerance));
}

TEST_F(InterpolationTest, SlerpOfTinyArcsStaysFinite) {
    // Slerp's usual weights divide by the sine of the arc's half angle, which is almost zero for a
    // turn of 1e-4 degrees. The result must still have unit length, which a NaN would fail.
    Quaternion nudged = _from * Quaternion::AngleAxis(1e-4f, Vector3::Up());
    Quaternion q = Quaternion::Slerp(_from, nudged, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-5f);
    EXPECT_TRUE(SameRotation(q, _from, 1e-3f));
    // Here the arc is exactly zero, so no tolerance is allowed.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(_from, _from, 0.5f), _from, 0));
}

TEST_F(InterpolationTest, LerpIsNormalisedAndShortest) {
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(_from, _to, 0), _from, DegreeTolerance));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(_from, _to, 1), _to, DegreeTolerance));
    Quaternion half = Quaternion::Lerp(_from, _to, 0.5f);
    // A straight blend of two unit quaternions cuts through the sphere and comes out shorter than
    // one, so this shows that the result was scaled back to unit length.
    EXPECT_NEAR(Quaternion::Dot(half, half), 1, 1e-5f);
    // Normalized blending does not move at constant speed, so the halfway angle is checked only at
    // t = 0.5, where symmetry guarantees it.
    EXPECT_NEAR(Quaternion::Angle(_from, half), _total / 2, 0.01f) << "symmetric at the midpoint";
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(Quaternion::Identity(), Quaternion::Euler(0, 270, 0), 0.5f),
                             Quaternion::Euler(0, -45, 0), DegreeTolerance));
}

TEST_F(InterpolationTest, RotateTowardsStepsByAtMostMaxDegrees) {
    Quaternion stepped = Quaternion::RotateTowards(_from, _to, 10);
    EXPECT_NEAR(Quaternion::Angle(_from, stepped), 10, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(stepped, _to), _total - 10, 0.01f);
    // The limit exceeds the remaining angle, so the step must stop at _to with no error at all.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(_from, _to, _total + 1), _to, 0)) << "lands exactly";
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(_from, _to, 0), _from, DegreeTolerance));
    // A negative limit backs away from _to along the same arc. The sum holds only while _total +
    // 10 stays within 180, because Angle reports the shorter way round.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(_from, _to, -10), _to), _total + 10, 0.01f);
}

}  // namespace
}  // namespace Engine
