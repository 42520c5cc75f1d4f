// PatrolEnemy.h -- the unarmed ragdoll enemy that walks its route forth and back while it lives.
#pragma once

#include "obstacles/HookBlink.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/OwnWaveStart.h"
#include "obstacles/PathPatrol.h"

namespace Engine {
class ActiveRagdoll;
class Animator;
class Collider;
class ParticleSystem;
class Rigidbody;
struct Collision;
}  // namespace Engine
namespace Game::Models {
class SimplePath;
}

namespace Game::Enemy {

/// An obstacle, not an EnemyBase: no death sound and no fire warning. Still until its own wave starts,
/// then patrolling; hooked (walk stopped, kinematic, "Hooked", blinking), thrown with the full swipe,
/// dead. It never hurts the player. A hard impact kills it and what it hit.
class PatrolEnemy : public Game::Obstacles::ObstacleBase {
public:
    static constexpr const char* WalkBool = "walk";
    static constexpr const char* HookedTrigger = "hooked";
    static constexpr float ThrownColliderHeight = 0.5f;
    static constexpr float ThrowPullDelay = 0.2f;

    Game::Obstacles::ObstacleFamily Family() const override;
    void Initialize() override;
    void Hooked(Game::Hook::Hook* hook) override;
    void Throw(Engine::Vector3 force) override;
    void Dead() override;
    /// Once: killed and shoved along the whole blast direction, its vertical part included.
    void ExplosionDead(Engine::Vector3 direction) override;
    /// "still", "patrolling" (out), "returning", "hooked" or "dead".
    Game::Obstacles::ObstacleStatus Status() const override;

    /// Base fields, then "_ragdoll", "_animator", "_deadParticle", "_simplePath", "_movementSpeed".
    void VisitFields(Engine::FieldVisitor& visitor) override;

    const Game::Obstacles::PathPatrol& Patrol() const { return _patrolAnimation; }
    const Game::Models::SimplePath* Route() const { return _simplePath; }
    const Game::Obstacles::HookBlink& Blink() const { return _fresnelAnimRoutine; }

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void DropIntoLevel();

    Engine::ActiveRagdoll* _ragdoll = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::ParticleSystem* _deadParticle = nullptr;
    Game::Models::SimplePath* _simplePath = nullptr;
    float _movementSpeed = 2.0f;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Collider* _collider = nullptr;
    Game::Obstacles::PathPatrol _patrolAnimation;
    Game::Obstacles::OwnWaveStart _waveStart;
    Game::Obstacles::HookBlink _fresnelAnimRoutine;
};

}  // namespace Game::Enemy
