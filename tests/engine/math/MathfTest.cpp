// MathfTest.cpp -- wrapping, angle and interpolation helpers, where off-by-a-lap errors hide.
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

// Checks the scalar helpers mostly through small tables of inputs and expected results, with the
// inputs printed when a row fails. The rows concentrate on the places where wrapping and clamping
// go wrong: exact multiples of the range, negative inputs, half turns and inputs past either end.
// Tests share no state and can run in any order.
TEST(Mathf, RepeatWrapsIntoHalfOpenRange) {
    struct Case { float t, length, expected; };
    // Whole lengths are added or removed until the value fits: 725 - 2 * 360 = 5, and -10 + 360 =
    // 350.
    const Case cases[] = {
        {0, 360, 0},     {370, 360, 10},  {-10, 360, 350}, {360, 360, 0},  {-360, 360, 0},
        {725, 360, 5},   {2.5f, 1, 0.5f}, {-0.25f, 1, 0.75f},
        {-1e-6f, 360, 0},  // rounds to 360 in float: must read as the next lap's 0, never 360
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Repeat(" << c.t << ", " << c.length << ")");
        float result = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(result, c.expected, 1e-4f);
        // The tolerance above would accept a result just below zero, so the bounds are checked
        // exactly as well.
        EXPECT_GE(result, 0.0f);
        EXPECT_LT(result, c.length);
    }
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength) {
    struct Case { float t, expected; };
    // With length 2 the pattern repeats every 4: 6.5 becomes 2.5, which is past the top and folds
    // back to 4 - 2.5 = 1.5. A t of -1 acts like 3 and gives 1.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {4, 0}, {5, 1}, {-1, 1}, {6.5f, 1.5f}};
    for (const Case& c : cases) EXPECT_NEAR(Mathf::PingPong(c.t, 2), c.expected, 1e-5f) << "t = " << c.t;
}

TEST(Mathf, DeltaAngleTakesTheShortWayRound) {
    struct Case { float current, target, expected; };
    // Results lie above -180 and up to 180, so a half turn is +180 from either side. Extra laps
    // fall away: 1080 to -30 is -1110, plus three laps is -30.
    const Case cases[] = {
        {0, 90, 90}, {90, 0, -90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {180, 0, 180},
        {0, 540, 180}, {-720, 30, 30}, {1080, -30, -30},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.expected, 1e-4f)
            << "DeltaAngle(" << c.current << ", " << c.target << ")";
}

TEST(Mathf, MoveTowardsAngleCrossesZeroWithoutOvershooting) {
    struct Case { float current, target, maxDelta, expected; };
    // A step stays in the lap of the current angle (350 + 5 = 355), while a target within reach is
    // returned as given: 350 to 10 yields 10, not 370.
    const Case cases[] = {
        {350, 10, 5, 355},   // the short way is up through 360
        {10, 350, 5, 5},
        {350, 10, 30, 10},   // within reach: lands exactly on the target
        {0, 90, 100, 90},
        {90, 0, 10, 80},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected, 1e-4f)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
}

TEST(Mathf, MoveTowardsStopsAtTargetAndNegativeDeltaBacksOff) {
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    // A negative step moves away from the target: 5 heading for 10 goes back to 3.
    EXPECT_EQ(Mathf::MoveTowards(5, 10, -2), 3);
}

TEST(Mathf, InterpolationClampsWhereItShould) {
    EXPECT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_EQ(Mathf::Lerp(10, 20, 2), 20);
    EXPECT_EQ(Mathf::Lerp(10, 20, -1), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
    // A reversed range works too: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0) << "an empty range must not divide by zero";
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.5f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
}

TEST(Mathf, SmoothStepEasesBetweenValues) {
    EXPECT_EQ(Mathf::SmoothStep(10, 20, 0), 10);
    EXPECT_EQ(Mathf::SmoothStep(10, 20, 1), 20);
    EXPECT_EQ(Mathf::SmoothStep(10, 20, 0.5f), 15);
    EXPECT_EQ(Mathf::SmoothStep(10, 20, 3), 20);
    // Flat at the ends: a tenth of the way in covers far less than a tenth of the distance.
    EXPECT_LT(Mathf::SmoothStep(0, 1, 0.1f), 0.05f);
    // The usual cubic 3t^2 - 2t^3 gives 0.028 at 0.1 and 0.972 at 0.9, within both limits.
    EXPECT_GT(Mathf::SmoothStep(0, 1, 0.9f), 0.95f);
}

TEST(Mathf, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1);
    // Negative zero compares equal to zero, so it has to count as positive as well.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1);
    EXPECT_EQ(Mathf::Sign(2.5f), 1);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-6f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 5e-6f));
    // The gap of 0.5 is 5e-6 of the value and passes, while the gap of 5 below is 5e-5 of it and
    // fails. Near zero a relative limit would shrink to nothing, yet 5e-6 still has to match 0.
    EXPECT_TRUE(Mathf::Approximately(100000.0f, 100000.5f)) << "large values compare relatively";
    EXPECT_FALSE(Mathf::Approximately(100000.0f, 100005.0f));
}

}  // namespace
}  // namespace Engine
