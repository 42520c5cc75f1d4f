// Drone.h -- the hovering quad drone: a looping hum, a laser shot, and a small blast when it dies.
#pragma once

#include "engine/core/Object.h"
#include "obstacles/ArmedEnemy.h"
#include "obstacles/LoopedSound.h"

namespace Engine {
class Animator;
class AudioSource;
class Node;
class ParticleSystem;
class Rigidbody;
struct Collision;
}  // namespace Engine
namespace Game::Controllers {
class PlayerController;
}

namespace Game::Enemy {

/// Hums from its wave's start. A shot lights the muzzle and sends the laser's node to the player over
/// LaserTime, where it hurts and goes out; the node stays there for the next shot. Hooked it spins in
/// place; thrown the hum stops. A hard impact (at least 150) kills it; its death is a BlastRadius blast
/// pushing with BlastStrength.
class Drone : public ArmedEnemy {
public:
    static constexpr float LaserTime = 0.6f;
    static constexpr float BlastRadius = 4.0f;
    static constexpr float BlastStrength = 4.0f;
    static constexpr float ThrowPullDelay = 0.2f;

    void Initialize() override;
    void WaveStart() override;
    void Fire() override;
    void Hooked(Game::Hook::Hook* hook) override;
    void Throw(Engine::Vector3 force) override;
    void Dead() override;

    bool IsHumming() const;

    /// Base fields, then "_droneAnimator", "_rigidbody", "_explosionParticle", "_muzzleEffect",
    /// "_laserWeaponEffect".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Animator* _droneAnimator = nullptr;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::ParticleSystem* _explosionParticle = nullptr;
    Engine::ParticleSystem* _muzzleEffect = nullptr;
    Engine::Node* _laserWeaponEffect = nullptr;
    Game::Obstacles::LoopedSound _droneIdleSound;
    Engine::Weak<Game::Controllers::PlayerController> _playerController;
};

}  // namespace Game::Enemy
