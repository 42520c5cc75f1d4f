// Motocross.h -- the bike: rides in from a side with its wheels spinning; thrown, it flings its rider off.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "obstacles/BikeRide.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/OwnWaveStart.h"

namespace Engine {
class Animator;
class AudioSource;
class BoxCollider;
class MeshRenderer;
class Node;
class Rigidbody;
}  // namespace Engine
namespace Game::Audio {
class AudioManager;
}

namespace Game::Enemy {

class MotocrossCharacter;

/// What the bike is doing, as the state reports it.
enum class BikePhase { Waiting, Riding, Standing, Hooked, Loose, Thrown, Dead };

/// A vehicle obstacle that is not an enemy of its own (no death sound, no weapon) but counts for its
/// wave like one. Waits aside ("left" or "right") until its own wave starts; its wheels then spin and its
/// engine runs, MovementDelay seconds later it rides in ("move") and the wheels stop WheelsStopAfter
/// seconds into the ride. Hooked, it stops where it is. Thrown, its rider flies off at twice the swipe
/// and both die; the death of either kills the other, each reported to the wave once.
class Motocross : public Game::Obstacles::ObstacleBase {
public:
    static constexpr const char* LeftTrigger = "left";
    static constexpr const char* RightTrigger = "right";
    static constexpr const char* MoveTrigger = "move";
    /// Seconds per turn of a wheel.
    static constexpr float WheelTurnTime = 1.0f;
    /// Seconds from the start of the ride to the wheels standing still: the ride's length.
    static constexpr float WheelsStopAfter = 1.5f;
    static constexpr float ThrowPullDelay = 0.2f;
    /// The rider is flung off at this many times the bike's swipe.
    static constexpr float RiderThrowFactor = 2.0f;

    Game::Obstacles::ObstacleFamily Family() const override;
    /// The base's, then its own body, collider and animator, the side it waits on, and its wave.
    void Initialize() override;
    /// Stops the ride where it is; the base Hooked (highlight); layer "Hooked" on the bike and the rider.
    void Hooked(Game::Hook::Hook* hook) override;
    /// Lets go of the hook, flings the rider with RiderThrowFactor x `force` and kills him (unless he is
    /// already off it, flying on his own throw), then the base throw with `force`.
    void Throw(Engine::Vector3 force) override;
    /// Once: the ride ends, the body falls free, layer "Default", the engine and the wheels stop, the base
    /// Dead and the rider's death.
    void Dead() override;
    /// "_HighlightONOFF" on every renderer of the bike.
    void HighlightObject() override;
    void DisableHighlightObject() override;

    /// The rider was thrown off (once; later calls do nothing): the bike's box shrinks to half, its ride ends, its engine and wheels
    /// stop, its body falls free and `torque` (an ordinary torque) tips it over.
    void KnockLoose(Engine::Vector3 torque);

    BikePhase Phase() const;
    /// Phase as "waiting", "riding", "standing", "hooked", "loose", "thrown" or "dead".
    Game::Obstacles::ObstacleStatus Status() const override;
    bool WheelsSpinning() const { return _wheelRotateAnim.IsActive(); }
    bool EngineRunning() const;
    MotocrossCharacter* Rider() const { return _motocrossCharacter; }
    bool ComesLeft() const { return _comeLeft; }
    float RideDistance() const { return _rideDistance; }
    const Game::Obstacles::BikeRide& Ride() const { return _ride; }

    /// Base fields, then "_motocrossCharacter", "_frontWheel", "_backWheel", "_movementDelay",
    /// "_comeLeft", "_meshRenderers", "_rideDistance".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void StartWave();
    void StopEngine();
    void SetRendererHighlight(float value);

    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::BoxCollider* _collider = nullptr;
    Engine::Animator* _animator = nullptr;
    MotocrossCharacter* _motocrossCharacter = nullptr;
    Engine::Node* _frontWheel = nullptr;
    Engine::Node* _backWheel = nullptr;
    float _movementDelay = 1.0f;
    bool _comeLeft = true;
    std::vector<Engine::MeshRenderer*> _meshRenderers;
    /// How far aside, across the street, the bike waits for its ride.
    float _rideDistance = 10.0f;
    Engine::Sequence _wheelRotateAnim;
    Game::Obstacles::BikeRide _ride;
    Game::Obstacles::OwnWaveStart _waveStart;
    Engine::Weak<Game::Audio::AudioManager> _audioManager;
    Engine::Weak<Engine::AudioSource> _engineSound;
    bool _loose = false;
    bool _thrown = false;
};

}  // namespace Game::Enemy
