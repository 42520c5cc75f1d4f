// PlayerCameraController.cpp -- the camera riding the anchor, the turn to a held obstacle and back, the dead pose
// and the shake.
#include "hook/PlayerCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/NodeTweens.h"
#include "hook/PlayerController.h"

namespace Game::Controllers {

namespace {

/// Three smooth wobbles in [-1, 1] at unrelated rates, so the jitter never settles into a visible beat.
Engine::Vector3 Wobble(float t) {
    constexpr float TwoPi = 6.2831853f;
    return {0.6f * std::sin(TwoPi * 13.0f * t) + 0.4f * std::sin(TwoPi * 21.7f * t + 1.3f),
            0.6f * std::sin(TwoPi * 11.3f * t + 2.1f) + 0.4f * std::sin(TwoPi * 17.9f * t + 0.4f),
            0.6f * std::sin(TwoPi * 9.1f * t + 4.2f) + 0.4f * std::sin(TwoPi * 15.3f * t + 3.3f)};
}

}  // namespace

void PlayerCameraController::LookAtTarget(Engine::Node* target) { _lookAtTarget = target; }

void PlayerCameraController::StopLook(float delay) {
    // A newer release decides when the rig turns back.
    _stopLook.Kill();
    _stopLook = Engine::DORotate(GetNode(), _startEuler, ReturnTurnTime)
                    .SetDelay(delay)
                    .SetLink(*this)
                    .OnStart([this] { _lookAtTarget = nullptr; });
}

void PlayerCameraController::Kill() {
    if (!_playerCamera || !_cameraObject) return;
    Engine::Node& camera = _playerCamera->GetNode();
    // The dead pose takes the camera to rest; what is left of a shake goes with it.
    _shakeElapsed = _shakeDuration;
    _shakeTurned = false;
    camera.SetParent(_cameraObject, true);
    camera.SetLocalPosition(Engine::Vector3::Zero());
    Engine::DOLocalRotate(camera, Engine::Vector3::Zero(), DeadPoseTime);
}

void PlayerCameraController::Shake(float amplitude, float seconds) {
    if (!std::isfinite(amplitude) || !std::isfinite(seconds) || amplitude <= 0 || seconds <= 0) return;
    if (_playerController && _playerController->IsDead) return;
    const float now = ShakeStrength();
    const float remaining = std::max(0.0f, _shakeDuration - _shakeElapsed);
    _shakeAmplitude = std::max(now, amplitude);
    _shakeDuration = std::max(remaining, seconds);
    _shakeElapsed = 0;
}

void PlayerCameraController::Kick() { Shake(KickAmplitude, KickSeconds); }

float PlayerCameraController::ShakeStrength() const {
    if (_shakeElapsed >= _shakeDuration) return 0;
    const float left = 1 - _shakeElapsed / _shakeDuration;
    // Squared: a sharp hit that dies away quickly, with no visible end.
    return _shakeAmplitude * left * left;
}

void PlayerCameraController::ApplyShake() {
    if (!_playerCamera) return;
    Engine::Node& camera = _playerCamera->GetNode();
    if (_shakeTurned) {
        camera.SetLocalRotation(camera.LocalRotation() * Engine::Quaternion::Inverse(_shakeTurn));
        _shakeTurned = false;
    }
    if (_shakeElapsed >= _shakeDuration) return;
    const float seconds = GetWorld().GetTime().UnscaledDeltaTime();
    _shakeElapsed += seconds;
    _shakeClock += seconds;
    const float strength = ShakeStrength();
    if (strength <= 0) return;
    const Engine::Vector3 wobble = Wobble(_shakeClock);
    // In the camera's own frame: the rig may turn as it likes around it.
    _shakeTurn = Engine::Quaternion::Euler(wobble.x * strength, wobble.y * strength, wobble.z * strength * 0.5f);
    camera.SetLocalRotation(camera.LocalRotation() * _shakeTurn);
    _shakeTurned = true;
    // The anchor gives the position afresh every frame, so the sway needs no taking back.
    if (_cameraObject)
        camera.SetPosition(camera.Position() +
                           (camera.Right() * wobble.y + camera.Up() * wobble.x) * (strength * ShakeTravel));
}

void PlayerCameraController::VisitFields(Engine::FieldVisitor& visitor) {
    visitor.Visit("_speed", _speed);
    visitor.Visit("_yOffset", _yOffset);
    visitor.Visit("_maxLookAngle", _maxLookAngle);
    Engine::Fields::Reference(visitor, "_playerCamera", _playerCamera);
    Engine::Fields::Reference(visitor, "_cameraObject", _cameraObject);
}

void PlayerCameraController::Awake() { _playerController = GetNode().GetComponent<PlayerController>(); }

void PlayerCameraController::Start() { _startEuler = GetNode().EulerAngles(); }

void PlayerCameraController::Update() {
    if (_playerController && _playerController->IsDead) return;
    if (_playerCamera && _cameraObject) _playerCamera->GetNode().SetPosition(_cameraObject->Position());
    // Composed in the camera's own frame, so it sits on top of whatever turn the rig takes below.
    ApplyShake();
    if (!_lookAtTarget) return;
    Engine::Node& rig = GetNode();
    const Engine::Vector3 toTarget =
        _lookAtTarget->Position() - rig.Position() + Engine::Vector3{0, _yOffset, 0};
    if (toTarget.SqrMagnitude() <= 0) return;
    const float step = _speed * GetWorld().GetTime().DeltaTime();
    // Only a glance: turning all the way to one catch would swing the others out of the frame.
    const Engine::Quaternion look = Engine::Quaternion::RotateTowards(
        Engine::Quaternion::Euler(_startEuler), Engine::Quaternion::LookRotation(toTarget), _maxLookAngle);
    rig.SetRotation(Engine::Quaternion::Slerp(rig.Rotation(), look, step));
}

void PlayerCameraController::OnDestroy() { _stopLook.Kill(); }

}  // namespace Game::Controllers
