// CameraShakeTests.cpp -- the view's shake: a jitter that ends exactly at rest, on unscaled time, never
// cut short by a weaker one, kept off the rig's own turn, and none for a dead player.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "hook/HookTestSupport.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Measures the shake in two places: the rig, which carries the controller and turns to targets,
// and the camera, which should be the only one to jitter. The base SetUp has to run first, because
// the nodes looked up here and cameraController come from it.
class CameraShakeTest : public Testing::HookSceneTest {
protected:
    void SetUp() override {
        HookSceneTest::SetUp();
        rig = &cameraController->GetNode();
        anchor = world.ActiveScene().Find("Player/CameraAnchor");
        camera = world.ActiveScene().Find("Player/PlayerCamera");
        // Taken before any shake starts, so CameraOffRest reports jitter alone and not the
        // camera's authored tilt.
        restTurn = camera->LocalRotation();
    }

    /// Degrees the camera is turned off its rest pose in the rig.
    float CameraOffRest() const { return Quaternion::Angle(camera->LocalRotation(), restTurn); }
    float CameraOffAnchor() const { return Vector3::Distance(camera->Position(), anchor->Position()); }

    Engine::Node* rig = nullptr;
    Engine::Node* anchor = nullptr;
    Engine::Node* camera = nullptr;
    Quaternion restTurn;
};

TEST_F(CameraShakeTest, AShakeJittersTheCameraWithinItsAmplitudeAndEndsExactlyAtRest) {
    cameraController->Shake(1.5f, 0.3f);
    float largest = 0;
    float largestSway = 0;
    // Sampled every frame and kept as a maximum, because a jitter passes close to rest now and
    // then and a single look could miss it.
    for (int frame = 0; frame < 18; ++frame) {
        Frames(1);
        largest = std::max(largest, CameraOffRest());
        largestSway = std::max(largestSway, CameraOffAnchor());
    }
    EXPECT_GT(largest, 0.3f) << "it shows";
    // Full amplitude on three axes at once combines to about 1.73 times the amplitude, so 1.8
    // leaves a little room: 2.7 degrees here.
    EXPECT_LE(largest, 1.5f * 1.8f) << "within the amplitude on each of its axes";
    EXPECT_GT(largestSway, 0.0f);
    // The first 1.5 is the amplitude given to Shake, which ShakeTravel scales to a distance. The
    // last 1.5 is a separate allowance that happens to have the same value.
    EXPECT_LE(largestSway, 1.5f * Game::Controllers::PlayerCameraController::ShakeTravel * 1.5f);
    Frames(2);
    // The strength must be exactly 0, while the poses below get a tolerance because they come out
    // of float rotation and position arithmetic.
    EXPECT_EQ(cameraController->ShakeStrength(), 0);
    EXPECT_LT(CameraOffRest(), 1e-3f) << "every frame's jitter was taken back";
    EXPECT_LT(CameraOffAnchor(), 1e-5f);
    EXPECT_LT(Quaternion::Angle(rig->Rotation(), Quaternion::Identity()), 1e-4f) << "the rig never took part";
}

TEST_F(CameraShakeTest, TheShakeRunsOnUnscaledTimeThroughAHitStopAndAPause) {
    // The hold comes before the shake, so a shake counted in game time would still be at its
    // beginning after all these frames and the zero strength below would fail.
    world.GetTime().Hold(1, 0);
    cameraController->Shake(1, 0.2f);
    Frames(3);
    EXPECT_GT(CameraOffRest(), 0.05f) << "it plays while game time stands still";
    Frames(10);
    EXPECT_EQ(cameraController->ShakeStrength(), 0) << "over in 0.2 s of unscaled time";
    EXPECT_LT(CameraOffRest(), 1e-3f);
}

TEST_F(CameraShakeTest, AShakeDuringAShakeKeepsTheStrongerAndTheLongerTail) {
    cameraController->Shake(2, 0.4f);
    Frames(3);
    // The strength is read back after three frames instead of being assumed to be 2, since it may
    // already have faded by then.
    const float running = cameraController->ShakeStrength();
    cameraController->Shake(0.5f, 0.1f);
    EXPECT_FLOAT_EQ(cameraController->ShakeStrength(), running) << "a weaker, shorter shake changes nothing now";
    cameraController->Shake(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(cameraController->ShakeStrength(), running) << "nor a weaker, longer one";
    // This wait outlasts the first shake's 0.4 s, so any strength left can only come from the 1.0
    // s shake, even though that one was weaker when it was asked for.
    Seconds(0.6f);
    EXPECT_GT(cameraController->ShakeStrength(), 0) << "but that one carries the tail on";
    cameraController->Shake(3, 0.2f);
    EXPECT_FLOAT_EQ(cameraController->ShakeStrength(), 3) << "a stronger one takes over at once";
}

TEST_F(CameraShakeTest, TheRigTurnsToItsTargetAsIfThereWereNoShake) {
    Engine::Node* target = world.ActiveScene().CreateNode("Target");
    target->SetPosition({6, 1, 8});
    cameraController->LookAtTarget(target);
    Frames(1);
    const Quaternion afterOne = rig->Rotation();
    // The turn of one frame is a fixed share of what is left, so the next frame's is known in advance.
    const Vector3 toTarget = target->Position() - rig->Position() + Vector3{0, 0.5f, 0};
    // The expected turn starts from the pose after one frame and goes 3 * FrameTime of the way to
    // the target, aimed half a unit above its origin. It is worked out before the kick, so jitter
    // leaking into the rig would show as a difference.
    const Quaternion expected = Quaternion::Slerp(afterOne, Quaternion::LookRotation(toTarget), 3 * FrameTime);
    cameraController->Kick();
    Frames(1);
    EXPECT_GT(CameraOffRest(), 0.05f);
    EXPECT_LT(Quaternion::Angle(rig->Rotation(), expected), 1e-3f);
}

TEST_F(CameraShakeTest, ADeadPlayersCameraDoesNotShakeAndTheDeadPoseLandsAtRest) {
    cameraController->Shake(2, 1);
    Frames(5);
    // Without a visible shake at this point the checks after the death would pass for nothing, so
    // the test stops here if there is none.
    ASSERT_GT(CameraOffRest(), 0.05f);
    player->Kill(1000);
    EXPECT_EQ(cameraController->ShakeStrength(), 0);
    cameraController->Shake(2, 1);
    EXPECT_EQ(cameraController->ShakeStrength(), 0) << "refused while dead";
    Seconds(0.5f);
    // Compared with the identity and not with restTurn: the dead pose has its own local rotation,
    // which replaces the resting one.
    EXPECT_LT(Quaternion::Angle(camera->LocalRotation(), Quaternion::Identity()), 1e-3f)
        << "no jitter left on top of the dead pose";
}

TEST_F(CameraShakeTest, NonsenseShakesAreIgnored) {
    // Each pair is an amplitude and a duration with one of them unusable. NaN needs its own case
    // because it fails every ordered comparison, so a check for "zero or less" alone would let it
    // through; an infinite duration would never run out.
    const float bad[][2] = {{0, 1}, {-1, 1}, {1, 0}, {1, -2}, {std::numeric_limits<float>::quiet_NaN(), 1},
                            {1, std::numeric_limits<float>::infinity()}};
    for (const auto& shake : bad) {
        cameraController->Shake(shake[0], shake[1]);
        // Checked after each call, so a pair that is accepted is named in the failure instead of
        // being hidden by the next one.
        EXPECT_EQ(cameraController->ShakeStrength(), 0) << shake[0] << " deg for " << shake[1] << " s";
    }
    Frames(2);
    EXPECT_LT(CameraOffRest(), 1e-5f);
}

}  // namespace
