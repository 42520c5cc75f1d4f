// CameraBrain.cpp -- shot choice and the pose blend of the real camera.
#include "engine/camera/CameraBrain.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Float frame times summed over a blend fall a hair short of its length; this lands it on time.
constexpr float ArrivalFraction = 1.0f - 1e-4f;

}  // namespace

void CameraBrain::SetBlendTime(float seconds) {
    // The negated comparison also refuses NaN, which `seconds < 0` would let through.
    if (!(seconds >= 0)) {
        Log::Error("CameraBrain::SetBlendTime: needs seconds >= 0, got " + std::to_string(seconds));
        return;
    }
    _blendTime = seconds;
}

void CameraBrain::VisitFields(FieldVisitor& visitor) { visitor.Visit("blendTime", _blendTime); }

void CameraBrain::Awake() {
    // VisitFields hands the field to the visitor directly, past SetBlendTime's check, so it is
    // tested again here.
    if (!(_blendTime >= 0)) {
        Log::Error("CameraBrain on '" + GetNode().Path() + "': blendTime " + std::to_string(_blendTime) +
                   " is negative; using " + std::to_string(DefaultBlendTime));
        _blendTime = DefaultBlendTime;
    }
}

Camera* CameraBrain::FindCamera() {
    Camera* camera = GetNode().GetComponent<Camera>();
    if (!camera && !_missingCameraReported) {
        Log::Error("CameraBrain on '" + GetNode().Path() + "': no Camera on this node; nothing to drive");
        _missingCameraReported = true;
    }
    return camera;
}

void CameraBrain::BeginBlend(const Camera& camera) {
    const Node& node = GetNode();
    _fromPosition = node.Position();
    _fromRotation = node.Rotation();
    _fromFieldOfView = camera.FieldOfView();
    _blendElapsed = 0;
    // Copied so that SetBlendTime during a blend cannot make its progress jump. LateUpdate divides
    // by it, which is why a blend starts only with _blendTime > 0.
    _blendDuration = _blendTime;
    _blending = true;
}

void CameraBrain::LateUpdate() {
    Camera* camera = FindCamera();
    if (!camera) return;
    VirtualCameraRegistry* registry = GetWorld().FindSystem<VirtualCameraRegistry>();
    VirtualCamera* live = registry ? registry->Live() : nullptr;

    if (live != _active.Get()) {
        // Cleared first, so that a change with blend time 0 also ends a blend still running from
        // the shot before.
        _blending = false;
        if (live && _hasShown && _blendTime > 0) BeginBlend(*camera);
        _active = live;
    }
    // The node is left untouched and _hasShown stays true, so the next live shot blends from the
    // held pose instead of cutting.
    if (!live) {
        _blending = false;
        return;
    }
    _hasShown = true;

    const Node& shot = live->GetNode();
    Vector3 position = shot.Position();
    Quaternion rotation = shot.Rotation();
    float fieldOfView = live->FieldOfView();
    if (_blending) {
        // Time is added before the pose is computed, so the frame that starts a blend already
        // takes a step. With a duration of 0.5, an elapsed 0.125 gives progress 0.25.
        _blendElapsed += GetWorld().GetTime().UnscaledDeltaTime();
        const float progress = _blendElapsed / _blendDuration;
        // On arrival the values read from the shot are used unblended, so the camera lands exactly
        // on it.
        if (progress >= ArrivalFraction) {
            _blending = false;
        } else {
            const float eased = Mathf::SmoothStep(0, 1, progress);
            position = Vector3::Lerp(_fromPosition, position, eased);
            rotation = Quaternion::Slerp(_fromRotation, rotation, eased);
            fieldOfView = Mathf::Lerp(_fromFieldOfView, fieldOfView, eased);
        }
    }
    GetNode().SetPositionAndRotation(position, rotation);
    camera->SetFieldOfView(fieldOfView);
}

}  // namespace Engine
