// PlayerCameraController.h -- keeps the player's virtual camera on the rig and turns the rig to a held obstacle.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Node;
class VirtualCamera;
}  // namespace Engine

namespace Game::Controllers {

class PlayerController;

/// On the player's rig node. Every frame while the player lives: the virtual camera takes the camera
/// anchor's world position and, with a look-at target, the rig turns towards it, but never further than
/// `_maxLookAngle` degrees from the rest orientation captured before the first frame. StopLook turns
/// the rig back to rest.
class PlayerCameraController : public Engine::Component {
public:
    static constexpr float ReturnTurnTime = 0.5f;
    static constexpr float DeadPoseTime = 0.3f;

    void LookAtTarget(Engine::Node* target);
    Engine::Node* LookAt() const { return _lookAtTarget; }
    /// After `delay` seconds the target is cleared and the rig turns back to rest over ReturnTurnTime.
    void StopLook(float delay);
    /// The camera drops onto the anchor: child of it, local position 0, local angles to 0 in DeadPoseTime.
    void Kill();

    /// "_speed", "_yOffset", "_maxLookAngle", "_playerCamera", "_cameraObject".
    void VisitFields(Engine::FieldVisitor& visitor) override;

    // Written directly by the hook controller, like LookAtTarget.
    Engine::Node* _lookAtTarget = nullptr;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    PlayerController* _playerController = nullptr;
    float _speed = 3;
    float _yOffset = 0;
    // Degrees; the default leaves the turn free, the player's rig authors a glance.
    float _maxLookAngle = 180;
    Engine::VirtualCamera* _playerCamera = nullptr;
    Engine::Node* _cameraObject = nullptr;
    Engine::Vector3 _startEuler;
    // The pending or running turn back of StopLook; a newer one replaces it.
    Engine::Tween _stopLook;
};

}  // namespace Game::Controllers
