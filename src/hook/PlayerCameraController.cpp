// PlayerCameraController.cpp -- the camera riding the anchor, the turn to a held obstacle and back, the dead pose.
#include "hook/PlayerCameraController.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/NodeTweens.h"
#include "hook/PlayerController.h"

namespace Game::Controllers {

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
    camera.SetParent(_cameraObject, true);
    camera.SetLocalPosition(Engine::Vector3::Zero());
    Engine::DOLocalRotate(camera, Engine::Vector3::Zero(), DeadPoseTime);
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
