// CameraTests.cpp -- projection, screen <-> world conversions, resizing and the choice of the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/MathAssertions.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

using MathTest::Near;

// Checks the camera by turning pixels into rays and points and comparing them with plain
// trigonometry. The tests place a camera node in a fresh world, set the static screen size where
// it matters, and look at the results in world space or in the camera's own axes. Screen points
// start at the bottom left, with z as the depth along the view. The screen size outlives a test,
// so the fixture restores the default that several tests rely on.
constexpr float Tolerance = 1e-4f;

struct Pose {
    const char* Name;
    Vector3 Position;
    Vector3 Euler;
};

// Tests also pick entries by index, such as Poses[1] for the clip planes and Poses[2] for the
// resize, so the order matters.
const Pose Poses[] = {
    {"at the origin", {0, 0, 0}, {0, 0, 0}},
    {"moved and turned right", {3, 2, -5}, {0, 90, 0}},
    {"pitched, yawed and rolled", {-1, 4, 7}, {30, -45, 10}},
};

struct ScreenSize {
    int Width;
    int Height;
};

// Two portrait sizes of equal shape, one landscape and one square. The odd 333 puts the centre on
// a half pixel, 166.5.
const ScreenSize Screens[] = {{540, 960}, {1080, 1920}, {1920, 1080}, {333, 333}};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetEcho(false); }
    // Tests with fixed pixel values, such as a centre at (270, 480), need the default size and do
    // not set it themselves.
    void TearDown() override { Camera::SetScreenSize(Camera::DefaultScreenWidth, Camera::DefaultScreenHeight); }

    // The node belongs to the scene, so loops remove a camera through world.Destroy and a frame,
    // not by deleting the pointer.
    Camera* MakeCamera(const Pose& pose, const char* name = "Camera") {
        Node* node = world.ActiveScene().CreateNode(name);
        node->SetPosition(pose.Position);
        node->SetEulerAngles(pose.Euler);
        return node->AddComponent<Camera>();
    }

    /// The ray's direction in the camera's own axes.
    static Vector3 LocalDirection(const Camera& camera, const Ray& ray) {
        // Removes the node's rotation, so one expected direction serves for all poses, with z
        // pointing forward.
        return camera.GetNode().InverseTransformDirection(ray.Direction);
    }

    World world;
};

TEST_F(CameraTest, TheCentreRayIsTheForwardAxisFromTheNearPlane) {
    for (const ScreenSize& screen : Screens)
        for (const Pose& pose : Poses) {
            SCOPED_TRACE(std::string(pose.Name) + " on " + std::to_string(screen.Width) + "x" + std::to_string(screen.Height));
            Camera::SetScreenSize(screen.Width, screen.Height);
            Camera* camera = MakeCamera(pose);
            camera->SetClipPlanes(0.5f, 200);
            const Vector3 forward = camera->GetNode().Forward();
            const Ray ray = camera->ScreenPointToRay(Vector2{screen.Width * 0.5f, screen.Height * 0.5f});
            EXPECT_TRUE(Near(ray.Direction, forward, Tolerance));
            // Rays begin on the near plane, here 0.5 in front of the camera, not at the camera's
            // position.
            EXPECT_TRUE(Near(ray.Origin, pose.Position + forward * 0.5f, Tolerance));
            world.Destroy(&camera->GetNode());
            world.Frame(1.0f / 60);
        }
}

// The field of view of 50 degrees is the full vertical angle, so the top edge lies 25 degrees
// above the axis. On 540x960 the half height at depth 1 is tan(25°) = 0.466 and the half width
// 0.466 * 540 / 960 = 0.262, so the bottom-left ray points along (-0.262, -0.466, 1).
TEST_F(CameraTest, CornerRaysOpenByTheVerticalFieldOfViewAndTheAspect) {
    struct Corner {
        const char* Name;
        float X;  // 0 left, 1 right
        float Y;  // 0 bottom, 1 top
    };
    const Corner corners[] = {{"bottom-left", 0, 0}, {"bottom-right", 1, 0}, {"top-left", 0, 1}, {"top-right", 1, 1},
                              {"top centre", 0.5f, 1}, {"right centre", 1, 0.5f}};
    for (const ScreenSize& screen : Screens)
        for (const Pose& pose : Poses)
            for (const Corner& corner : corners) {
                SCOPED_TRACE(std::string(corner.Name) + ", " + pose.Name + " on " + std::to_string(screen.Width) + "x" +
                             std::to_string(screen.Height));
                Camera::SetScreenSize(screen.Width, screen.Height);
                Camera* camera = MakeCamera(pose);
                camera->SetFieldOfView(50);
                const Ray ray = camera->ScreenPointToRay(Vector2{corner.X * screen.Width, corner.Y * screen.Height});
                const Vector3 local = LocalDirection(*camera, ray);
                // Screen y grows upward and x to the right: the bottom-left corner looks left and down.
                const float halfHeight = std::tan(25 * Mathf::Deg2Rad);
                const float halfWidth = halfHeight * screen.Width / static_cast<float>(screen.Height);
                // 2 * X - 1 maps 0, 0.5 and 1 to -1, 0 and 1, so the two edge centres get a zero
                // on one axis.
                const Vector3 expected = Vector3{(2 * corner.X - 1) * halfWidth, (2 * corner.Y - 1) * halfHeight, 1}.Normalized();
                EXPECT_TRUE(Near(local, expected, Tolerance));
                EXPECT_NEAR(ray.Direction.Magnitude(), 1, Tolerance);
                world.Destroy(&camera->GetNode());
                world.Frame(1.0f / 60);
            }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    // The points fit the default 540x960 screen and range from a depth of 0.3 to 250.
    const Vector3 screenPoints[] = {{270, 480, 10}, {0, 0, 1}, {540, 960, 55.5f}, {12.25f, 900, 0.3f}, {500, 3, 250}};
    for (const Pose& pose : Poses) {
        SCOPED_TRACE(pose.Name);
        Camera* camera = MakeCamera(pose);
        for (const Vector3& screen : screenPoints) {
            const Vector3 worldPoint = camera->ScreenToWorldPoint(screen);
            // The allowed error grows with the depth because float error does: 0.002 up to depth
            // 1, and 0.5 at depth 250.
            EXPECT_TRUE(Near(camera->WorldToScreenPoint(worldPoint), screen, 2e-3f * Mathf::Max(1.0f, screen.z)))
                << "screen point " << screen;
            // The world point lies on the ray through the same pixel.
            const Ray ray = camera->ScreenPointToRay(screen);
            const Vector3 along = worldPoint - ray.Origin;
            // The cross product of parallel vectors is zero, so this holds only if the point lies
            // on the ray's line.
            EXPECT_TRUE(Near(Vector3::Cross(along, ray.Direction), Vector3::Zero(), 1e-3f * Mathf::Max(1.0f, screen.z)));
            EXPECT_GT(Vector3::Dot(along, ray.Direction), -Tolerance) << "in front of the near plane";
        }
        world.Destroy(&camera->GetNode());
        world.Frame(1.0f / 60);
    }
}

TEST_F(CameraTest, WorldToScreenPointGivesPixelsFromTheBottomLeftAndDepthInFront) {
    Camera* camera = MakeCamera({"looking down +z", {0, 1, 0}, {0, 0, 0}});
    const float halfHeight = std::tan(30 * Mathf::Deg2Rad);
    // At depth 10 the view spans 10 * tan(30) up and down: a point at that height sits on the top edge.
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 1, 10}), {270, 480, 10}, 1e-3f));
    // The default field of view is 60 degrees, so at depth 10 the half height is 10 * tan(30°) =
    // 5.77, added to the camera's own height of 1. The half width in the next check is 5.77 * 540
    // / 960 = 3.25, which lands on the left edge.
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 1 + 10 * halfHeight, 10}), {270, 960, 10}, 1e-2f));
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({-10 * halfHeight * 540 / 960.0f, 1, 10}), {0, 480, 10}, 1e-2f));
    const Vector3 behind = camera->WorldToScreenPoint({0, 1, -4});
    EXPECT_NEAR(behind.z, -4, Tolerance) << "a point behind the camera has a negative depth";
}

TEST_F(CameraTest, AResizeKeepsTheVerticalFieldOfViewAndWidensTheHorizontal) {
    Camera* camera = MakeCamera(Poses[2]);
    // Both helpers read the screen size when called, so the same lambda measures the view before
    // and after a resize. The pixel at the top centre gives the vertical half angle.
    auto verticalHalfAngle = [&] {
        const Vector3 local = LocalDirection(*camera, camera->ScreenPointToRay(Vector2{Camera::ScreenWidth() * 0.5f,
                                                                                       static_cast<float>(Camera::ScreenHeight())}));
        return std::atan2(local.y, local.z) * Mathf::Rad2Deg;
    };
    auto horizontalHalfAngle = [&] {
        const Vector3 local = LocalDirection(*camera, camera->ScreenPointToRay(Vector2{static_cast<float>(Camera::ScreenWidth()),
                                                                                       Camera::ScreenHeight() * 0.5f}));
        return std::atan2(local.x, local.z) * Mathf::Rad2Deg;
    };
    Camera::SetScreenSize(540, 960);
    EXPECT_NEAR(verticalHalfAngle(), 30, 1e-3f);
    const float portraitHorizontal = horizontalHalfAngle();
    // This element is the vertical scale, 1 / tan(30°) = 1.73. It must not depend on the aspect,
    // so it has to be the same after the resize.
    const float portraitFocal = camera->ProjectionMatrix()(1, 1);

    Camera::SetScreenSize(1920, 1080);
    EXPECT_NEAR(verticalHalfAngle(), 30, 1e-3f);
    // tan(30°) * 1920 / 1080 = 1.026, a half angle of about 45.7 degrees, against about 18 in
    // portrait.
    EXPECT_NEAR(horizontalHalfAngle(), std::atan(std::tan(30 * Mathf::Deg2Rad) * 1920 / 1080) * Mathf::Rad2Deg, 1e-3f);
    EXPECT_GT(horizontalHalfAngle(), portraitHorizontal);
    EXPECT_FLOAT_EQ(camera->ProjectionMatrix()(1, 1), portraitFocal);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraTest, TheProjectionMapsTheClipPlanesToTheEndsOfTheDepthRange) {
    Camera* camera = MakeCamera(Poses[1]);
    camera->SetClipPlanes(0.5f, 80);
    const Matrix4x4 viewProjection = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    const Vector3 forward = camera->GetNode().Forward();
    // The results of -1 and 1 need the division by w. At the near plane w is the distance 0.5 and
    // z before the division is -0.5, which gives -1.
    EXPECT_NEAR(viewProjection.MultiplyPoint(Poses[1].Position + forward * 0.5f).z, -1, 1e-4f);
    EXPECT_NEAR(viewProjection.MultiplyPoint(Poses[1].Position + forward * 80.0f).z, 1, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraMarkedMainElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera(Poses[0], "First");
    Camera* second = MakeCamera(Poses[1], "Second");
    EXPECT_EQ(Camera::Main(), first) << "no camera is marked: the first enabled";

    second->SetMain(true);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first) << "a disabled camera is never main";
    second->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), second);

    // With the first camera's node inactive and the second no longer marked, the second wins as
    // the first one still enabled, not by its mark.
    first->GetNode().SetActive(false);
    second->SetMain(false);
    EXPECT_EQ(Camera::Main(), second) << "the camera on an inactive node is out";
    world.Destroy(&second->GetNode());
    world.Frame(1.0f / 60);
    // The first camera still exists, but its node is inactive, so there is none left to choose.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, UnusableSettingsAreRefusedAndLogged) {
    Camera* camera = MakeCamera(Poses[0]);
    // Creating the camera may log too; clearing here makes the count at the end cover just the six
    // calls below.
    Log::Clear();
    // Both ends of the range are refused: 0 degrees gives a view without height, and at 180 the
    // tangent of the half angle has no finite value.
    camera->SetFieldOfView(0);
    camera->SetFieldOfView(180);
    camera->SetClipPlanes(0, 10);
    // Equal planes leave no depth range, and the projection would divide by far - near = 0.
    camera->SetClipPlanes(5, 5);
    Camera::SetScreenSize(0, 960);
    Camera::SetScreenSize(540, -1);
    EXPECT_EQ(camera->FieldOfView(), Camera::DefaultFieldOfView);
    EXPECT_GT(camera->FarClipPlane(), camera->NearClipPlane());
    EXPECT_EQ(Camera::ScreenWidth(), Camera::DefaultScreenWidth);
    EXPECT_EQ(Camera::ScreenHeight(), Camera::DefaultScreenHeight);
    // Up to 10 entries are requested, so a seventh error would show up instead of being cut off.
    EXPECT_EQ(Log::RecentDiagnostics(10).size(), 6u) << "one error per refused call";
}

}  // namespace
}  // namespace Engine
