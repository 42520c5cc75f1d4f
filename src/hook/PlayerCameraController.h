// PlayerCameraController.h -- keeps the player's virtual camera on the rig and turns the rig to a held obstacle.
#pragma once

#include "engine/math/Quaternion.h"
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
///
/// On top of that, a shake: a jitter of the virtual camera that fades out, kept apart from the look
/// logic (it turns the camera in the rig's frame and nudges it off the anchor, so the rig's own turn
/// neither sees nor undoes it). It runs on unscaled time, so it plays through a hit-stop, and it is a
/// smooth function of time with no random draws, so a seeded run repeats it exactly.
class PlayerCameraController : public Engine::Component {
public:
    static constexpr float ReturnTurnTime = 0.5f;
    static constexpr float DeadPoseTime = 0.3f;
    /// Kick(): being hit jolts the view this many degrees, fading over KickSeconds.
    static constexpr float KickAmplitude = 1.2f;
    static constexpr float KickSeconds = 0.18f;
    /// Units of sideways and vertical sway per degree of shake.
    static constexpr float ShakeTravel = 0.006f;

    void LookAtTarget(Engine::Node* target);
    Engine::Node* LookAt() const { return _lookAtTarget; }
    /// After `delay` seconds the target is cleared and the rig turns back to rest over ReturnTurnTime.
    void StopLook(float delay);
    /// The camera drops onto the anchor: child of it, local position 0, local angles to 0 in DeadPoseTime.
    void Kill();

    /// Shakes the view by up to `amplitude` degrees, fading to rest over `seconds` of unscaled time.
    /// A shake during a shake never stacks: it keeps the stronger of the two and the longer tail.
    /// Non-positive or non-finite values are ignored; a dead player's camera does not shake.
    void Shake(float amplitude, float seconds);
    /// The small, short shake of being hit.
    void Kick();
    /// Degrees the shake reaches at this moment (0 at rest).
    float ShakeStrength() const;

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
    /// Takes back last frame's jitter and, while a shake runs, applies this frame's. Called after the
    /// camera has taken the anchor's position.
    void ApplyShake();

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
    float _shakeAmplitude = 0;
    float _shakeDuration = 0;
    float _shakeElapsed = 0;
    // Unscaled seconds of shaking so far: the phase of the jitter.
    float _shakeClock = 0;
    // The turn the jitter put on the camera this frame, taken back the next.
    Engine::Quaternion _shakeTurn = Engine::Quaternion::Identity();
    bool _shakeTurned = false;
};

}  // namespace Game::Controllers
