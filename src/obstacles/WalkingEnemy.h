// WalkingEnemy.h -- the unarmed enemy that walks at the player and strikes once within reach.
#pragma once

#include "obstacles/EnemyBase.h"
#include "obstacles/HookBlink.h"
#include "obstacles/OwnWaveStart.h"

namespace Engine {
class ActiveRagdoll;
class Animator;
class Collider;
class ParticleSystem;
class Rigidbody;
struct Collision;
}  // namespace Engine
namespace Game::Controllers {
class PlayerController;
}

namespace Game::Enemy {

/// What the walker is doing, as the state reports it.
enum class WalkerPhase { Waiting, Walking, Striking, Standing, Hooked, Dead };

/// Waits MovementDelay seconds after its own wave starts, then walks straight at the player without
/// turning, along the street. Within StrikeReach (measured along the street) of a living player it stops for good, swings ("fire") and the strike
/// lands StrikeDelay later, even if the walker was hooked or killed meanwhile. Hooked, it stops for
/// good; thrown with the full swipe. A hard impact kills only itself.
class WalkingEnemy : public EnemyBase {
public:
    static constexpr float StrikeReach = 3.0f;
    static constexpr float StrikeDelay = 1.0f;
    static constexpr const char* WalkBool = "walk";
    static constexpr const char* HookedTrigger = "hooked";
    static constexpr const char* StrikeTrigger = "fire";
    static constexpr float ThrownColliderHeight = 0.5f;
    static constexpr float ThrowPullDelay = 0.2f;

    /// What the strike takes from the player's health.
    float Damage = 10;

    void Initialize() override;
    void Hooked(Game::Hook::Hook* hook) override;
    void Throw(Engine::Vector3 force) override;
    void Dead() override;
    /// Once: killed and shoved along the horizontal part of `force`.
    void ExplosionDead(Engine::Vector3 force) override;
    void Update() override;

    /// EnemyBase's fields, then "Damage", "_deadParticle", "_animator", "_ragdoll", "_movementDelay",
    /// "_movementSpeed".
    void VisitFields(Engine::FieldVisitor& visitor) override;

    WalkerPhase Phase() const;
    /// Phase as "waiting", "walking", "striking", "standing", "hooked" or "dead".
    Game::Obstacles::ObstacleStatus Status() const override;
    bool CanMove() const { return _canMove; }
    const Game::Obstacles::HookBlink& Blink() const { return _fresnelAnimRoutine; }

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void Move(float deltaTime);
    void CheckDistance();

    Engine::ParticleSystem* _deadParticle = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::ActiveRagdoll* _ragdoll = nullptr;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Collider* _collider = nullptr;
    Engine::Weak<Game::Controllers::PlayerController> _playerController;
    float _movementDelay = 1.0f;
    float _movementSpeed = 2.0f;
    float _delayCounter = 0;
    bool _waveStarted = false;
    bool _canMove = false;
    bool _walking = false;
    bool _struck = false;
    float _sinceStrike = 0;
    Game::Obstacles::OwnWaveStart _waveStart;
    Game::Obstacles::HookBlink _fresnelAnimRoutine;
};

}  // namespace Game::Enemy
