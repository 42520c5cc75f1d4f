// CameraBrain.h -- drives the real camera from the live virtual camera, blending when the shot changes.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera;
class VirtualCamera;

/// Sits on the node of a real Camera. In LateUpdate (after Update and the tweens have placed the
/// shots) it takes the live virtual camera (VirtualCameraRegistry::Live) and puts the camera's node
/// at that shot's world pose and field of view.
///
/// When the live camera changes, it blends from the pose the camera has now to the new shot (which
/// may keep moving) over BlendTime seconds, ease-in-out: position lerped, rotation slerped, field of
/// view lerped. A change during a blend starts a fresh blend from the pose reached so far. The very
/// first shot the brain shows is a cut, so a scene does not open with a swoop from the origin. With
/// no live virtual camera the real camera holds its last pose.
///
/// Blends run on unscaled time: a shot change is presentation, and a menu that pauses the game
/// (time scale 0) while the rig moves to its camera must still arrive there.
class CameraBrain final : public Component {
public:
    static constexpr float DefaultBlendTime = 0.5f;

    /// Seconds of unscaled time a change of shot takes; 0 cuts. Negative values are refused with an
    /// error. Applies to blends that start after the call.
    float BlendTime() const { return _blendTime; }
    void SetBlendTime(float seconds);

    /// True from the frame a blend starts until the frame it lands on the new shot.
    bool IsBlending() const { return _blending; }
    /// The virtual camera chosen at the last LateUpdate; nullptr before the first, when none was
    /// live, or once that camera is destroyed.
    VirtualCamera* ActiveCamera() const { return _active.Get(); }

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    /// The real camera on this node; logs once when there is none.
    Camera* FindCamera();
    void BeginBlend(const Camera& camera);

    float _blendTime = DefaultBlendTime;
    Weak<VirtualCamera> _active;
    bool _hasShown = false;
    bool _blending = false;
    bool _missingCameraReported = false;
    float _blendElapsed = 0;
    float _blendDuration = 0;
    Vector3 _fromPosition;
    Quaternion _fromRotation;
    float _fromFieldOfView = 0;
};

}  // namespace Engine
