// MotocrossCharacter.h -- the motocross rider: an armed ragdoll enemy whose fate is tied to his bike's.
#pragma once

#include "obstacles/ArmedEnemy.h"
#include "obstacles/HookBlink.h"

namespace Engine {
class ActiveRagdoll;
class Animator;
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Game::Enemy {

class Motocross;

/// What the rider is doing, as the state reports it.
enum class RiderPhase { On, Hooked, Off, Dead };

/// Sits on his bike (a child of it) until he is thrown or dies; then he drops into his wave. Like the
/// shielded enemy he fires at once when the fire pacing picks him, and his damage does not grow with the
/// level. Thrown, he knocks his bike loose; his death kills the bike. No impact rule of his own.
class MotocrossCharacter : public ArmedEnemy {
public:
    static constexpr const char* HookedTrigger = "hooked";
    static constexpr float ThrowPullDelay = 0.2f;

    /// EnemyBase's, then its own collider and body and the blink meshes.
    void Initialize() override;
    /// The base Hooked, layer "Hooked", "hooked", blink.
    void Hooked(Game::Hook::Hook* hook) override;
    /// Off the bike into his wave, the hook lets go, the bike is knocked loose with -`force` as a torque,
    /// then the base throw with the whole `force`; the body goes limp as it flies.
    void Throw(Engine::Vector3 force) override;
    /// Once: the bike's death, layer "Character", into his wave, the ragdoll dead, blink off, EnemyBase's.
    void Dead() override;
    /// Once: Dead, then the base push of his body.
    void ExplosionDead(Engine::Vector3 force) override;

    RiderPhase Phase() const;
    /// Phase as "on", "hooked", "off" or "dead".
    Game::Obstacles::ObstacleStatus Status() const override;
    Motocross* Bike() const { return _motocross; }
    const Game::Obstacles::HookBlink& Blink() const { return _fresnelAnimRoutine; }

    /// ArmedEnemy's fields, then "_animator", "_ragdoll", "_motocross".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void DropIntoWave();

    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Collider* _collider = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::ActiveRagdoll* _ragdoll = nullptr;
    Motocross* _motocross = nullptr;
    Game::Obstacles::HookBlink _fresnelAnimRoutine;
    bool _thrown = false;
};

}  // namespace Game::Enemy
