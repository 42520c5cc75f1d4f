// Drone.cpp -- the hum, the laser, the spin on the rope and the small blast.
#include "obstacles/Drone.h"

#include "audio/AudioManager.h"
#include "audio/AudioType.h"
#include "engine/animation/Animator.h"
#include "engine/di/Container.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "hook/HookController.h"
#include "hook/PlayerController.h"
#include "obstacles/ExplosionSweep.h"
#include "obstacles/ImpactRule.h"
#include "startup/GameInstaller.h"

namespace Game::Enemy {

// Runs a flying enemy from its wave to its death. Initialize looks up the player, WaveStart starts
// the hum, and Fire flies a laser node to the player and hurts him when the flight ends. Hooked
// hands the body to physics so that it spins, and Throw turns its gravity back on. A hard enough
// collision leads to Dead, which silences the hum and sweeps a blast through the level.
void Drone::Initialize() {
    ArmedEnemy::Initialize();
    if (Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer)
        _playerController = container->TryResolve<Game::Controllers::PlayerController>();
}

void Drone::WaveStart() {
    ArmedEnemy::WaveStart();
    // Uses the audio manager that EnemyBase::Initialize resolves, so Initialize has to run before
    // the wave starts.
    _droneIdleSound.Start(_audioManager.Get(), Game::Audio::AudioType::DroneIdle);
}

bool Drone::IsHumming() const { return _droneIdleSound.IsPlaying(); }

void Drone::Fire() {
    if (IsDead) return;
    if (_muzzleEffect) _muzzleEffect->Play();
    if (Game::Audio::AudioManager* audio = _audioManager.Get()) audio->PlayAudio(Game::Audio::AudioType::Laser, false);
    Game::Controllers::PlayerController* player = _playerController.Get();
    // The muzzle effect and the sound come before this check, so without a laser node or a player
    // the shot is still seen and heard but hurts nobody.
    if (!_laserWeaponEffect || !player) return;
    _laserWeaponEffect->SetActive(true);
    // The bolt points along its flight, so it reads as a beam coming at the player.
    _laserWeaponEffect->LookAt(player->GetNode().Position());
    if (auto* beam = _laserWeaponEffect->GetComponent<Engine::ParticleSystem>()) beam->Play();
    Engine::Weak<Game::Controllers::PlayerController> victim(player);
    const float damage = Damage;
    // The target is read once, so the bolt does not follow a player who moves during the 0.6 s
    // flight. The damage was copied at firing and lands when the tween ends, not on contact. The
    // callback holds the player weakly, as he may be gone by then.
    Engine::DOMove(*_laserWeaponEffect, player->GetNode().Position(), LaserTime)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([victim, damage, beam = Engine::Weak<Engine::Node>(_laserWeaponEffect)] {
            // The bolt goes out where it lands (it would sit in the player's face); the next shot
            // lights it again from there.
            if (Engine::Node* bolt = beam.Get()) bolt->SetActive(false);
            if (Game::Controllers::PlayerController* hit = victim.Get()) hit->Kill(damage);
        });
}

void Drone::Hooked(Game::Hook::Hook* hook) {
    ArmedEnemy::Hooked(hook);
    if (_droneAnimator) _droneAnimator->SetEnabled(false);
    if (!_rigidbody) return;
    _rigidbody->SetIsKinematic(false);
    _rigidbody->SetUseGravity(false);
    // Position is frozen but rotation stays free, so the torque below turns the drone without
    // moving it; VelocityChange makes that spin independent of its mass.
    _rigidbody->SetConstraints(Engine::RigidbodyConstraints::FreezePosition);
    _rigidbody->AddTorque({0, 1, 0.3f}, Engine::ForceMode::VelocityChange);
}

void Drone::Throw(Engine::Vector3 force) {
    if (IsHooked)
        if (Game::Hook::HookController* hookController = _hookController.Get())
            hookController->Pull(Hook, ThrowPullDelay);
    _droneIdleSound.Stop();
    if (_rigidbody) _rigidbody->SetUseGravity(true);
    ArmedEnemy::Throw(force);
}

void Drone::OnCollisionEnter(const Engine::Collision& collision) {
    if (!IsDead &&
        Game::Obstacles::ImpactRule::IsHardFor(*this, collision, Game::Obstacles::ImpactThreshold::AtLeast150))
        Dead();
}

void Drone::Dead() {
    // EnemyBase::Dead has the same guard, but the sound and the blast here lie outside it and
    // would run again on a second call.
    if (IsDead) return;
    if (Game::Audio::AudioManager* audio = _audioManager.Get())
        audio->PlayAudio(Game::Audio::AudioType::DroneExplosion, false);
    // A drone that falls silent when it bursts, however it died.
    _droneIdleSound.Stop();
    EnemyBase::Dead();
    const Engine::Vector3 centre = GetNode().Position();
    if (_explosionParticle) {
        // Detached with its world pose kept, so the burst stays where the drone died, whatever
        // happens to the drone's node.
        _explosionParticle->GetNode().SetParent(nullptr, true);
        _explosionParticle->GetNode().SetActive(true);
        _explosionParticle->Play();
    }
    Game::Obstacles::Blast blast;
    blast.Centre = centre;
    blast.Radius = BlastRadius;
    blast.Falloff = Game::Obstacles::BlastFalloff::Constant;
    blast.Strength = BlastStrength;
    blast.Source = this;
    Game::Obstacles::ExplosionSweep::Sweep(_levelManager.Get(), blast);
}

void Drone::VisitFields(Engine::FieldVisitor& visitor) {
    ArmedEnemy::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_droneAnimator", _droneAnimator);
    Engine::Fields::Reference(visitor, "_rigidbody", _rigidbody);
    Engine::Fields::Reference(visitor, "_explosionParticle", _explosionParticle);
    Engine::Fields::Reference(visitor, "_muzzleEffect", _muzzleEffect);
    Engine::Fields::Reference(visitor, "_laserWeaponEffect", _laserWeaponEffect);
}

}  // namespace Game::Enemy
