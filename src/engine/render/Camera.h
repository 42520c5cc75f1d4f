// Camera.h -- the eye of a scene: projection, the screen's pixel viewport and the screen <-> world conversions.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"

namespace Engine {

/// What a camera fills the screen with before drawing: the scene's sky gradient or one flat colour.
enum class CameraClear { Sky, SolidColor };

/// A perspective camera looking down its node's +z with the node's +y up (the node's scale is ignored).
/// Screen space is pixels of the whole window, origin at the bottom-left, y up; every camera shares the
/// screen size the window reports through SetScreenSize. The vertical field of view is kept when the
/// screen changes shape, so a wider window sees more to the sides, never less above and below.
class Camera final : public Component {
public:
    static constexpr float DefaultFieldOfView = 60;
    static constexpr int DefaultScreenWidth = 540;
    static constexpr int DefaultScreenHeight = 960;

    /// The first enabled camera marked main, else the first enabled camera, in the order they were
    /// enabled in the current world; nullptr when there is none.
    static Camera* Main();

    /// The window's drawable size in pixels. Non-positive sizes are refused with an error.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();

    /// Degrees, vertical, in (0, 180).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    /// World units in front of the camera, 0 < near < far.
    float NearClipPlane() const { return _nearClipPlane; }
    float FarClipPlane() const { return _farClipPlane; }
    void SetClipPlanes(float nearPlane, float farPlane);
    CameraClear ClearMode() const { return _clear; }
    void SetClearMode(CameraClear clear) { _clear = clear; }
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    /// Marked main: preferred by Main() over cameras enabled earlier.
    bool IsMain() const { return _isMain; }
    void SetMain(bool isMain) { _isMain = isMain; }

    int PixelWidth() const { return ScreenWidth(); }
    int PixelHeight() const { return ScreenHeight(); }
    /// Width / height of the screen.
    float Aspect() const;

    /// View space to OpenGL clip space.
    Matrix4x4 ProjectionMatrix() const;
    /// World to view space: the camera at the origin looking down +z.
    Matrix4x4 WorldToCameraMatrix() const;

    /// From the near-plane point under the screen position (pixels) away from the camera; the direction
    /// is unit length. The z of a Vector3 position is ignored.
    Ray ScreenPointToRay(Vector2 screenPixels) const;
    Ray ScreenPointToRay(const Vector3& screenPixels) const { return ScreenPointToRay(Vector2{screenPixels.x, screenPixels.y}); }
    /// The world point under the screen position (pixels) at `depth` world units in front of the camera
    /// (measured along its forward axis, not along the ray).
    Vector3 ScreenToWorldPoint(float x, float y, float depth) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const { return ScreenToWorldPoint(screen.x, screen.y, screen.z); }
    /// (x, y) in screen pixels and z = depth in world units in front of the camera. A point behind the
    /// camera has a negative z (its x and y are then mirrored through the centre and mean little).
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Puts authored values that no projection can use back to their defaults, with one error each.
    void Sanitize();

    float _fieldOfView = DefaultFieldOfView;
    float _nearClipPlane = 0.3f;
    float _farClipPlane = 1000;
    CameraClear _clear = CameraClear::Sky;
    Color _backgroundColor = Color::FromRgba8(49, 77, 121);
    bool _isMain = false;
};

}  // namespace Engine
