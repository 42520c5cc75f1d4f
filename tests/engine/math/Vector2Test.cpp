// Vector2Test.cpp -- planar angles, normalising and stepping.
#include "engine/math/Vector2.h"

#include <gtest/gtest.h>

#include "engine/math/MathPrint.h"

namespace Engine {
namespace {

// A turn from the first vector to the second counts as positive when it runs counter-clockwise.
// {1, 1} lies 45 degrees above {3, 0}, so that turn is clockwise and gives -45; the differing
// lengths play no part.
TEST(Vector2, AnglesAreDegreesAndSignedCounterClockwise) {
    struct Case { Vector2 from, to; float signedDegrees; };
    const Case cases[] = {
        {Vector2::Right(), Vector2::Up(), 90}, {Vector2::Up(), Vector2::Right(), -90},
        {Vector2::Right(), Vector2::Left(), 180}, {{1, 1}, {3, 0}, -45}, {{2, 0}, {5, 0}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.signedDegrees, 1e-4f) << c.from << " to " << c.to;
        EXPECT_NEAR(Vector2::Angle(c.from, c.to), Mathf::Abs(c.signedDegrees), 1e-4f);
    }
    // A zero vector has no direction, so its angle to anything is defined as 0.
    EXPECT_EQ(Vector2::Angle(Vector2::Zero(), Vector2::Up()), 0);
}

TEST(Vector2, NormalizedAndMoveTowards) {
    EXPECT_EQ((Vector2{3, 4}.Normalized()), (Vector2{0.6f, 0.8f}));
    // Too short to give a reliable direction, so the result is zero instead of a unit vector.
    EXPECT_EQ((Vector2{1e-7f, 0}.Normalized()), Vector2::Zero());
    // The target is 5 away, so a step of 2.5 covers half the way.
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 2.5f), (Vector2{1.5f, 2}));
    EXPECT_EQ(Vector2::MoveTowards({0, 0}, {3, 4}, 9), (Vector2{3, 4}));
    EXPECT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5);
}

TEST(Vector2, ArithmeticOperators) {
    // Runs {1, 2}, {4, 6}, {8, 12}, {7, 11}, {3.5, 5.5}.
    Vector2 v{1, 2};
    v += {3, 4};
    v *= 2;
    v -= {1, 1};
    v /= 2;
    EXPECT_EQ(v, (Vector2{3.5f, 5.5f}));
    EXPECT_EQ(-v * 2 + (Vector2{7, 11}), Vector2::Zero());
    EXPECT_EQ(Vector2::Dot({1, 2}, {3, -4}), -5);
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), (Vector2{1, 2}));
}

}  // namespace
}  // namespace Engine
