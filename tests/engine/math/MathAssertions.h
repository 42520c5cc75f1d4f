// MathAssertions.h -- tolerance comparisons for math types that explain themselves when they fail.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathPrint.h"
#include "engine/math/Mathf.h"

namespace Engine::MathTest {

// Comparison helpers for the math tests, each returning a gtest AssertionResult so that a failing
// EXPECT_TRUE prints both values and how far apart they are. Vectors are compared by the length of
// their difference, matrices element by element, rotations by the angle between them and plain
// angles around the circle. SameAngles applies SameAngle to each axis. Tolerances are inclusive.
inline testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance) {
    float error = (actual - expected).Magnitude();
    // Written as "within tolerance passes" so that a NaN error, for which every comparison is
    // false, falls through to the failure.
    if (error <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is " << error << " from " << expected << " (tolerance "
                                       << tolerance << ')';
}

inline testing::AssertionResult Near(const Vector4& actual, const Vector4& expected, float tolerance) {
    Vector4 d = actual - expected;
    // The length over all four components, so a wrong w counts as much as a wrong x.
    float error = std::sqrt(Vector4::Dot(d, d));
    if (error <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is " << error << " from " << expected;
}

/// Same rotation within toleranceDegrees (q and -q agree).
inline testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                             float toleranceDegrees) {
    float angle = Quaternion::Angle(actual, expected);
    if (angle <= toleranceDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " is " << angle << " degrees from " << expected;
}

/// Equal as angles on the circle, so 359.9999 matches 0.
inline testing::AssertionResult SameAngle(float actualDegrees, float expectedDegrees, float toleranceDegrees) {
    // The sign of the difference only tells the direction, so it is dropped: 10 against 350 is 20
    // degrees apart either way round.
    float delta = Mathf::Abs(Mathf::DeltaAngle(actualDegrees, expectedDegrees));
    if (delta <= toleranceDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actualDegrees << " is " << delta << " degrees from " << expectedDegrees;
}

inline testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected, float toleranceDegrees) {
    // Axes are judged one by one, so two different Euler triples for the same rotation do not
    // match. SameRotation is the check for that.
    for (int axis = 0; axis < 3; ++axis)
        if (!SameAngle(actual[axis], expected[axis], toleranceDegrees))
            return testing::AssertionFailure() << "Euler angles " << actual << " differ from " << expected;
    return testing::AssertionSuccess();
}

inline testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance) {
    // The negated <= makes a NaN element fail, where a plain > would let it pass. The loop stops
    // at the first mismatch and reports its index in storage order.
    for (int i = 0; i < 16; ++i)
        if (!(Mathf::Abs(actual.m[i] - expected.m[i]) <= tolerance))
            return testing::AssertionFailure() << actual << "\n differs from\n " << expected << "\n at m[" << i << ']';
    return testing::AssertionSuccess();
}

}  // namespace Engine::MathTest
