// PlayerCameraControllerTests.cpp -- the camera on its anchor, the turn to a held obstacle and the timed turn back.
#include <gtest/gtest.h>

#include "hook/HookTestSupport.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Steers the camera rig by LookAtTarget and StopLook and measures the outcome as two angles: how
// far the rig still is from the target, and how far it has turned from rest. Rest is the identity
// rotation, so both only make sense for a rig that starts unturned.
class PlayerCameraControllerTest : public Testing::HookSceneTest {
protected:
    void SetUp() override {
        HookSceneTest::SetUp();
        rig = &cameraController->GetNode();
        target = world.ActiveScene().CreateNode("Target");
        // The target stands well to the side, which leaves a turn large enough to be measured part
        // way.
        target->SetPosition({6, 1, 8});
    }

    /// Degrees between the rig's forward and the way to the target (raised by the look offset).
    float AngleToTarget() const {
        // The half unit upwards has to match the look offset, or the angle would never reach zero
        // even with the turn finished.
        const Vector3 toTarget = target->Position() - rig->Position() + Vector3{0, 0.5f, 0};
        return Vector3::Angle(rig->Forward(), toTarget);
    }
    float AngleFromRest() const { return Quaternion::Angle(rig->Rotation(), Quaternion::Identity()); }

    Engine::Node* rig = nullptr;
    Engine::Node* target = nullptr;
};

TEST_F(PlayerCameraControllerTest, TheVirtualCameraTakesTheAnchorsPositionEveryFrame) {
    Engine::Node& anchor = *world.ActiveScene().Find("Player/CameraAnchor");
    Engine::Node& camera = *world.ActiveScene().Find("Player/PlayerCamera");
    // A pitch of the camera's own shows whether following the anchor overwrites the rotation too.
    camera.SetLocalEulerAngles({10, 0, 0});
    anchor.SetLocalPosition({0.2f, 1.7f, -0.3f});
    Frames(1);
    EXPECT_LT(Vector3::Distance(camera.Position(), anchor.Position()), 1e-5f);
    EXPECT_NEAR(camera.LocalEulerAngles().x, 10, 1e-3f) << "position only";
}

TEST_F(PlayerCameraControllerTest, TheRigTurnsTowardsTheTargetAtItsSpeed) {
    const float before = AngleToTarget();
    cameraController->LookAtTarget(target);
    Frames(1);
    const float afterOne = AngleToTarget();
    // One frame covers speed x frame time of the remaining turn.
    EXPECT_NEAR(afterOne, before * (1 - 3 * FrameTime), 0.2f);
    // Each frame takes a share of what is left, so the rig nears the target without quite reaching
    // it. After 180 frames about a ten-thousandth of the turn remains, far inside the tolerance.
    Seconds(3);
    EXPECT_LT(AngleToTarget(), 0.1f);
}

TEST_F(PlayerCameraControllerTest, StopLookKeepsTurningForTheDelayThenClearsTheTargetAndTurnsBackInHalfASecond) {
    cameraController->LookAtTarget(target);
    // Stopping part way leaves some turn to go, which the check during the delay needs.
    Seconds(0.3f);
    const float turned = AngleToTarget();
    cameraController->StopLook(0.2f);
    // 0.15 s lies inside the delay of 0.2 s; the next 0.1 s passes its end.
    Seconds(0.15f);
    EXPECT_EQ(cameraController->LookAt(), target);
    EXPECT_LT(AngleToTarget(), turned) << "still turning towards it";
    Seconds(0.1f);
    EXPECT_EQ(cameraController->LookAt(), nullptr);
    // Taken about 0.05 s into the turn back. The next reading comes at about 0.3 s of its 0.5 s,
    // the last at about 0.6 s, when it must be over.
    const float leaving = AngleFromRest();
    Seconds(0.25f);
    EXPECT_GT(AngleFromRest(), 0.5f) << "half way back";
    EXPECT_LT(AngleFromRest(), leaving);
    Seconds(0.3f);
    EXPECT_LT(AngleFromRest(), 0.01f) << "at rest after the turn";
}

TEST_F(PlayerCameraControllerTest, ANewerStopLookReplacesThePendingOne) {
    cameraController->LookAtTarget(target);
    cameraController->StopLook(0.1f);
    cameraController->StopLook(1.0f);
    // By 0.5 s the first delay of 0.1 s would have run out; by 1.1 s the second has.
    Seconds(0.5f);
    EXPECT_EQ(cameraController->LookAt(), target) << "the earlier, shorter delay no longer applies";
    Seconds(0.6f);
    EXPECT_EQ(cameraController->LookAt(), nullptr);
}

TEST_F(PlayerCameraControllerTest, ADeadPlayersRigNeitherFollowsNorTurns) {
    cameraController->LookAtTarget(target);
    // The flag is set directly rather than through Kill, which would hang the camera on the anchor
    // and so make it follow as a child.
    player->IsDead = true;
    Engine::Node& anchor = *world.ActiveScene().Find("Player/CameraAnchor");
    Engine::Node& camera = *world.ActiveScene().Find("Player/PlayerCamera");
    anchor.SetLocalPosition({0, 1.2f, 0});
    Seconds(0.5f);
    EXPECT_LT(AngleFromRest(), 1e-4f);
    EXPECT_GT(Vector3::Distance(camera.Position(), anchor.Position()), 0.3f);
}

/// The same rig with a glance of a few degrees authored, as the player's rig has.
class LimitedLookTest : public PlayerCameraControllerTest {
protected:
    static constexpr float MaxLook = 4;

    // Patches the limit into the scene before it is loaded. Only components directly on root nodes
    // are looked at, so a controller moved to a child node would keep its authored value.
    nlohmann::json SceneJson() const override {
        nlohmann::json scene = PlayerCameraControllerTest::SceneJson();
        for (nlohmann::json& root : scene["roots"])
            for (nlohmann::json& component : root["components"])
                if (component["type"] == "PlayerCameraController") component["_maxLookAngle"] = MaxLook;
        return scene;
    }
};

TEST_F(LimitedLookTest, TheRigGlancesTowardsAFarTargetButStopsAtTheLimitAndTurnsBackFromThere) {
    const float before = AngleToTarget();
    // The target must lie far beyond the limit, or the limit would never come into play.
    ASSERT_GT(before, 30);
    cameraController->LookAtTarget(target);
    Seconds(3);
    EXPECT_NEAR(AngleFromRest(), MaxLook, 0.05f) << "as far as the limit, and no further";
    // From 40 degrees a glance of 4 leaves 36; one to the opposite side would leave 44.
    EXPECT_NEAR(AngleToTarget(), before - MaxLook, 0.5f) << "the glance goes the target's way";

    // A target inside the limit is looked at fully.
    target->SetPosition({0.3f, -0.2f, 10});
    Seconds(3);
    EXPECT_LT(AngleToTarget(), 0.1f);
    EXPECT_LT(AngleFromRest(), MaxLook);

    // With no delay the half-second turn back starts at once, so 0.6 s covers it.
    cameraController->StopLook(0);
    Seconds(0.6f);
    EXPECT_LT(AngleFromRest(), 0.01f);
}

}  // namespace
