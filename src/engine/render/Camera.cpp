// Camera.cpp -- projection and the conversions between screen pixels and the world.
#include "engine/render/Camera.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Converts between window pixels and world space for a perspective camera, and registers the
// camera with the render system while enabled. The screen size is one pair of values shared by all
// cameras, so a resize changes their aspect together. Matrices and conversions are worked out from
// the current fields and node pose on each call, with nothing cached. VisitFields bypasses the
// setters, so Awake runs Sanitize with the same range tests they use.
int screenWidth = Camera::DefaultScreenWidth;
int screenHeight = Camera::DefaultScreenHeight;

// Names stand in the order of CameraClear's values, and the count below must match the list.
const char* const ClearNameList[] = {"Sky", "SolidColor"};
const EnumNames ClearNames{ClearNameList, 2};

// Both ends are excluded: the tangent of the half angle is 0 at 0 degrees and has no bound at 180.
// NaN fails as well.
bool UsableFieldOfView(float degrees) { return degrees > 0 && degrees < 180; }
bool UsableClipPlanes(float nearPlane, float farPlane) { return nearPlane > 0 && farPlane > nearPlane && std::isfinite(farPlane); }

}  // namespace

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    // Without a current world or a render system there is no main camera, and the result is
    // nullptr.
    RenderSystem* system = world ? world->FindSystem<RenderSystem>() : nullptr;
    return system ? system->MainCamera() : nullptr;
}

void Camera::SetScreenSize(int width, int height) {
    // Refusing zero here keeps Aspect and the pixel conversions from dividing by it; the previous
    // size stays in force.
    if (width <= 0 || height <= 0) {
        Log::Error("Camera::SetScreenSize: the screen needs a positive size, got " + std::to_string(width) + " x " +
                   std::to_string(height));
        return;
    }
    screenWidth = width;
    screenHeight = height;
}

int Camera::ScreenWidth() { return screenWidth; }
int Camera::ScreenHeight() { return screenHeight; }

void Camera::SetFieldOfView(float degrees) {
    if (!UsableFieldOfView(degrees)) {
        Log::Error("Camera::SetFieldOfView: needs 0 < degrees < 180, got " + std::to_string(degrees));
        return;
    }
    _fieldOfView = degrees;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!UsableClipPlanes(nearPlane, farPlane)) {
        Log::Error("Camera::SetClipPlanes: needs 0 < near < far, got near " + std::to_string(nearPlane) + ", far " +
                   std::to_string(farPlane));
        return;
    }
    _nearClipPlane = nearPlane;
    _farClipPlane = farPlane;
}

// The casts come before the division, since 540 / 960 in integers would be 0 instead of 0.5625.
float Camera::Aspect() const { return static_cast<float>(screenWidth) / static_cast<float>(screenHeight); }

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(_fieldOfView, Aspect(), _nearClipPlane, _farClipPlane);
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Node& node = GetNode();
    return Matrix4x4::WorldToCamera(node.Position(), node.Rotation());
}

Vector3 Camera::ScreenToWorldPoint(float x, float y, float depth) const {
    // Straight from the pinhole model rather than through an inverted matrix: exact at any depth.
    const float halfHeight = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Pixels 0 to width become -1 to 1: x 405 on a 540 wide screen gives 0.5.
    const float ndcX = 2.0f * x / static_cast<float>(screenWidth) - 1.0f;
    const float ndcY = 2.0f * y / static_cast<float>(screenHeight) - 1.0f;
    // The visible half height grows with depth: 60 degrees at depth 10 gives about 5.77, and
    // aspect 0.5625 makes the half width about 3.25.
    const Vector3 view{ndcX * halfHeight * Aspect() * depth, ndcY * halfHeight * depth, depth};
    const Node& node = GetNode();
    return node.Position() + node.Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector2 screenPixels) const {
    const Vector3 origin = ScreenToWorldPoint(screenPixels.x, screenPixels.y, _nearClipPlane);
    // The near plane is kept above 0, so the origin differs from the camera's position and the
    // difference has a direction.
    return Ray{origin, (origin - GetNode().Position()).Normalized()};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4::Point(view);
    // A point in the camera's own plane has no projection, so the screen centre with depth 0
    // stands in for a division by zero.
    if (clip.w == 0) return {static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f, 0};
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;
    // Undoes the mapping in ScreenToWorldPoint: 0.5 on a 540 wide screen is pixel 405. Returning
    // the view depth as z lets the result be passed back there.
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(screenWidth), (ndcY + 1.0f) * 0.5f * static_cast<float>(screenHeight),
            view.z};
}

void Camera::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("fieldOfView", _fieldOfView);
    visitor.Visit("nearClipPlane", _nearClipPlane);
    visitor.Visit("farClipPlane", _farClipPlane);
    Fields::Enum(visitor, "clearFlags", _clear, ClearNames);
    visitor.Visit("backgroundColor", _backgroundColor);
    visitor.Visit("isMain", _isMain);
}

void Camera::Sanitize() {
    if (!UsableFieldOfView(_fieldOfView)) {
        Log::Error("Camera on '" + GetNode().Path() + "': fieldOfView " + std::to_string(_fieldOfView) +
                   " is outside (0, 180); using " + std::to_string(DefaultFieldOfView));
        _fieldOfView = DefaultFieldOfView;
    }
    // The planes are judged and replaced as a pair: near 5 with far 2 becomes 0.3 and 1000, even
    // though 5 alone would pass.
    if (!UsableClipPlanes(_nearClipPlane, _farClipPlane)) {
        Log::Error("Camera on '" + GetNode().Path() + "': clip planes need 0 < near < far, got near " +
                   std::to_string(_nearClipPlane) + ", far " + std::to_string(_farClipPlane) + "; using 0.3 and 1000");
        _nearClipPlane = 0.3f;
        _farClipPlane = 1000;
    }
}

void Camera::Awake() { Sanitize(); }

void Camera::OnEnable() { GetWorld().GetSystem<RenderSystem>().AddCamera(this); }

void Camera::OnDisable() {
    // The system is looked up with a null test, so disabling does nothing when the world has none.
    if (RenderSystem* system = GetWorld().FindSystem<RenderSystem>()) system->RemoveCamera(this);
}

}  // namespace Engine
