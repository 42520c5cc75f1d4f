// HelicopterMissile.h -- the homing missile of helicopters and the boss's launcher; it can be hooked.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "obstacles/ObstacleBase.h"

namespace Engine {
class Collider;
class ParticleSystem;
struct Collision;
}  // namespace Engine
namespace Game::Audio {
class AudioManager;
}
namespace Game::Controllers {
class PlayerController;
}

namespace Game::Obstacles {

/// Where a missile is in its flight, as the state reports it.
enum class MissilePhase { Mounted, Launch, Homing, Hooked, Thrown, Dead };

/// Launched, it flies straight along its facing for ArmTime with its collider off (it cannot be hooked
/// nor hit anything), then turns towards the player and can be caught. Within HitRadius of the player it
/// dies, hides and hurts once. Hooked it stops for good and spins; touching anything while hooked it
/// dies. Its own explosion harms nothing.
class HelicopterMissile : public ObstacleBase {
public:
    /// Seconds of straight flight before the collider and homing come on.
    static constexpr float ArmTime = 1.7f;
    /// Units from the player at which it hits.
    static constexpr float HitRadius = 2.0f;
    /// Seconds after a throw before the rope is pulled back.
    static constexpr float ThrowPullDelay = 0.2f;

    /// What a hit takes from the player's health.
    float Damage = 10;

    /// A copy of `missileTemplate` under the current level at the template's pose, activated,
    /// initialised and fired; null, logged with `who`, when it cannot be made.
    static HelicopterMissile* Launch(HelicopterMissile& missileTemplate, const std::string& who);

    ObstacleFamily Family() const override;
    /// The base Initialize, the player and the audio; particles and collider off.
    void Initialize() override;
    /// RocketLaunch, MustDead, listed in the current wave, under the level, the trail on, and armed
    /// ArmTime later.
    void Fire();
    void Hooked(Game::Hook::Hook* hook) override;
    void Throw(Engine::Vector3 force) override;
    /// Once: the base Dead, the blast particles left in the level, the missile hidden.
    void Dead() override;

    MissilePhase Phase() const;
    bool IsFlying() const { return _isActive; }
    bool IsHoming() const { return _canRotate; }

    /// Base fields, then "Damage", "_missileSpeed", "_missileRotateSpeed", "_explosionParticle".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Update() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void Arm();

    Engine::Weak<Game::Controllers::PlayerController> _playerController;
    Engine::Weak<Game::Audio::AudioManager> _audioManager;
    float _missileSpeed = 6.0f;
    float _missileRotateSpeed = 2.0f;
    Engine::ParticleSystem* _explosionParticle = nullptr;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Collider* _collider = nullptr;
    bool _isActive = false;
    bool _canRotate = false;
    bool _fired = false;
    bool _thrown = false;
};

}  // namespace Game::Obstacles
