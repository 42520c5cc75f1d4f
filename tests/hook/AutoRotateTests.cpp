// AutoRotateTests.cpp -- the constant spin about the node's own axes and the wind-down to a stop.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/World.h"
#include "hook/AutoRotate.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Helpers::AutoRotate;

// With this fixed step, 60 frames make one second, so a direction of 90 turns the rotor 90 degrees
// in Frames(60).
constexpr float FrameTime = 1.0f / 60;

/// Angle in degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped; otherwise two equal poses could read as 360 degrees apart.
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // The dot product is the cosine of half the angle, hence the factor 2: 0.7071 gives 45 and so
    // 90 degrees. Rounding can push it just above 1, where acos yields NaN, so it is capped first.
    return 2.0f * std::acos(std::fmin(1.0f, dot)) * 180.0f / 3.14159265f;
}

class AutoRotateTest : public ::testing::Test {
protected:
    AutoRotateTest() {
        Engine::Log::SetEcho(false);
        rotor = world.ActiveScene().CreateNode("Rotor");
        spin = rotor->AddComponent<AutoRotate>();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(FrameTime);
    }

    Engine::World world;
    Engine::Node* rotor = nullptr;
    AutoRotate* spin = nullptr;
};

TEST_F(AutoRotateTest, SpinsAboutItsOwnAxes) {
    // Tilted 90 degrees about x, the rotor's own y axis is the world's z axis.
    const Quaternion tilt = Quaternion::Euler(90, 0, 0);
    rotor->SetLocalRotation(tilt);
    spin->SetDirection({0, 90, 0});
    Frames(1);  // the first frame starts the component
    // Measured from after the first frame, so it does not matter whether the starting frame
    // already turned the rotor.
    const Quaternion start = rotor->LocalRotation();
    Frames(60);
    // Multiplying on the right turns about the rotor's own axes, on the left about the world's.
    // The tilt makes the two results differ.
    const Quaternion expected = start * Quaternion::Euler(0, 90, 0);
    EXPECT_LT(AngleBetween(rotor->LocalRotation(), expected), 0.05f);
    EXPECT_GT(AngleBetween(rotor->LocalRotation(), Quaternion::Euler(0, 90, 0) * start), 1.0f)
        << "a world-axis spin would end elsewhere";
}

TEST_F(AutoRotateTest, FreezeOfOneSecondFromNinetyLeavesItStill) {
    spin->SetDirection({0, 90, 0});
    Frames(10);
    const Quaternion beforeFreeze = rotor->LocalRotation();
    spin->Freeze(1);
    Frames(61);
    EXPECT_EQ(spin->Direction(), Vector3::Zero());
    const float turnedWhileFreezing = AngleBetween(rotor->LocalRotation(), beforeFreeze);
    EXPECT_GT(turnedWhileFreezing, 5.0f) << "it slows down, it does not stop dead";
    // At full speed 61 frames would turn it 91.5 degrees, so staying under 90 shows that the speed
    // dropped.
    EXPECT_LT(turnedWhileFreezing, 90.0f);

    const Quaternion frozen = rotor->LocalRotation();
    Frames(60);
    // Compared exactly, part by part: a tiny leftover speed would change these values but could
    // vanish in an angle taken through acos.
    EXPECT_EQ(rotor->LocalRotation().x, frozen.x);
    EXPECT_EQ(rotor->LocalRotation().y, frozen.y);
    EXPECT_EQ(rotor->LocalRotation().z, frozen.z);
    EXPECT_EQ(rotor->LocalRotation().w, frozen.w);
}

TEST_F(AutoRotateTest, FreezeBringsEveryAxisDownTogether) {
    spin->SetDirection({30, -60, 120});
    spin->Freeze(1);
    Frames(31);
    const Vector3 half = spin->Direction();
    EXPECT_GT(half.x, 0);
    EXPECT_LT(half.y, 0);
    // The ratios come from the starting speeds, -60 / 30 and 120 / 30, and hold at every moment of
    // the freeze, whatever curve it follows.
    EXPECT_NEAR(half.y / half.x, -2, 1e-3f) << "each speed keeps its share of the way";
    EXPECT_NEAR(half.z / half.x, 4, 1e-3f);
    Frames(30);
    EXPECT_EQ(spin->Direction(), Vector3::Zero());
}

TEST_F(AutoRotateTest, ZeroFreezeStopsAtOnceAndANewSpeedCancelsAFreeze) {
    spin->SetDirection({0, 90, 0});
    spin->Freeze(0);
    EXPECT_EQ(spin->Direction(), Vector3::Zero());

    spin->SetDirection({0, 90, 0});
    spin->Freeze(1);
    Frames(10);
    spin->SetDirection({0, 45, 0});
    // Ten frames before the new speed and 90 after it pass the end of the one-second freeze, so a
    // freeze still running would have zeroed the direction by now.
    Frames(90);
    EXPECT_EQ(spin->Direction(), (Vector3{0, 45, 0}));
}

TEST_F(AutoRotateTest, DestroyedWhileFreezing) {
    spin->SetDirection({0, 90, 0});
    spin->Freeze(1);
    Frames(10);
    world.Destroy(rotor);
    // These frames run past the moment the freeze would have ended. From here the node is looked
    // up by name, since rotor and spin no longer point to anything usable.
    Frames(60);
    EXPECT_EQ(world.ActiveScene().Find("Rotor"), nullptr);
}

}  // namespace
