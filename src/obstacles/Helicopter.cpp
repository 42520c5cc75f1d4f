// Helicopter.cpp -- the rise, the shot, the spin on the rope and the crash with its blast.
#include "obstacles/Helicopter.h"

#include "audio/AudioManager.h"
#include "audio/AudioType.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "hook/AutoRotate.h"
#include "hook/HookController.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "obstacles/ExplosionSweep.h"
#include "obstacles/HelicopterMissile.h"
#include "obstacles/LevelDrop.h"
#include "obstacles/PropParts.h"

namespace Game::Enemy {

using Game::Obstacles::HelicopterMissile;

// Carries a helicopter from its rise to its wreck. The wave start begins a height tween and the
// rotor sound, hooking hands the body over to physics, and a throw stops the tween before the base
// class applies the force. A collision with anything but a missile leads to Dead, which performs
// the whole crash and ends in Blast. IsDead gates the shot, the collision and the crash, so the
// wreck is made once, and Phase derives the reported state from the same flags and the tween.
Game::Obstacles::ObstacleRoles Helicopter::Roles() const {
    return ArmedEnemy::Roles().With(Game::Obstacles::ObstacleRole::Crashes);
}

void Helicopter::Initialize() {
    ArmedEnemy::Initialize();
    _rigidbody = OwnRigidbody();
    _collider = Game::Obstacles::PropParts::SolidCollider(GetNode());
    _meshRenderers.clear();
    GetNode().GetComponentsInChildren<Engine::MeshRenderer>(_meshRenderers, true);
    // The parts are held until Dead frees them, so they stay with the hull while it flies.
    for (Engine::Rigidbody* part : _helicopterParts)
        if (part) Game::Obstacles::PropParts::Hold(*part);
}

void Helicopter::WaveStart() {
    ArmedEnemy::WaveStart();
    if (!IsDead) _rotorSound.Start(_audioManager.Get(), Game::Audio::AudioType::HelicopterRotor);
    if (!_startAnimation) return;
    _movementAnim.Kill();
    // The target is relative to the height at this moment: from y = 2 it climbs to 17. The old
    // tween is killed first so that two never drive the same height.
    _movementAnim = Engine::DOMoveY(GetNode(), GetNode().Position().y + RiseHeight, RiseTime);
}

void Helicopter::Fire() {
    if (!_missile || IsDead) return;
    _lastMissile = HelicopterMissile::Launch(*_missile, "Helicopter on '" + GetNode().Path() + "'");
}

void Helicopter::Hooked(Game::Hook::Hook* hook) {
    ArmedEnemy::Hooked(hook);
    if (!_rigidbody) return;
    _rigidbody->SetUseGravity(false);
    // The body must be dynamic before the torque below, as a kinematic one does not respond to it.
    _rigidbody->SetIsKinematic(false);
    _rigidbody->AddTorque({0, 1, 0.1f}, Engine::ForceMode::VelocityChange);
}

void Helicopter::Throw(Engine::Vector3 force) {
    // A rise still running would keep writing the height and fight the throw.
    _movementAnim.Kill();
    _thrown = true;
    // The rope is pulled back only if the helicopter was still on it, and the flag is cleared
    // first so that the base Throw already sees it as released.
    if (IsHooked) {
        IsHooked = false;
        if (Game::Hook::HookController* hookController = _hookController.Get())
            hookController->Pull(Hook, ThrowPullDelay);
    }
    ArmedEnemy::Throw(force);
}

void Helicopter::OnCollisionEnter(const Engine::Collision& collision) {
    if (IsDead) return;
    // Missiles, its own or another's, fly off it; anything else brings it down.
    if (collision.OtherCollider && collision.OtherCollider->GetNode().GetComponentInParent<HelicopterMissile>(true))
        return;
    if (_collider) _collider->SetEnabled(false);
    Dead();
}

void Helicopter::Dead() {
    // Several collisions, or a blast and a collision, can ask for the crash; only the first gets
    // past this.
    if (IsDead) return;
    _rotorSound.Stop();
    if (Game::Audio::AudioManager* audio = _audioManager.Get())
        audio->PlayAudio(Game::Audio::AudioType::Explosion, false);
    // Null entries are skipped, since a mesh may be gone by the time of the crash.
    for (Engine::MeshRenderer* renderer : _meshRenderers)
        if (renderer)
            renderer->GetMaterial().SetColor(Engine::Material::ColorMultiply, Engine::Color{0, 0, CharredBlue, 1});
    if (_collider) _collider->SetEnabled(false);
    _movementAnim.Kill();
    EnemyBase::Dead();
    Game::Managers::LevelManager* levelManager = _levelManager.Get();
    Game::Obstacles::LevelDrop::IntoLevel(levelManager, GetNode());
    if (_explosionEffect) {
        // The effect goes into the level by itself and is placed at the wreck before it is shown,
        // so it plays where the helicopter died.
        Game::Obstacles::LevelDrop::IntoLevel(levelManager, _explosionEffect->GetNode());
        _explosionEffect->GetNode().SetPosition(GetNode().Position());
        _explosionEffect->GetNode().SetActive(true);
        _explosionEffect->Play();
    }
    if (_topRotor) _topRotor->Freeze(RotorStopTime);
    if (_backRotor) _backRotor->Freeze(RotorStopTime);
    for (Engine::Rigidbody* part : _helicopterParts) {
        if (!part) continue;
        // The colliders are switched on and the part made dynamic before the torque, so each piece
        // can tumble and land. One random value serves all three axes, which varies the speed of
        // the spin but not its axis.
        std::vector<Engine::Collider*> colliders;
        part->GetNode().GetComponents<Engine::Collider>(colliders);
        for (Engine::Collider* collider : colliders) collider->SetEnabled(true);
        part->SetIsKinematic(false);
        const float spin = static_cast<float>(Engine::Random::Range(1, 3));
        part->AddTorque({spin, spin, spin}, Engine::ForceMode::VelocityChange);
        Game::Obstacles::LevelDrop::IntoLevel(levelManager, part->GetNode());
    }
    // From here only the loose parts move by physics; the hull itself is taken out of the
    // simulation.
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
    // Last, so that the obstacles it kills in turn meet a finished wreck.
    Blast();
}

void Helicopter::Blast() {
    const Engine::Vector3 centre = GetNode().Position();
    Game::Obstacles::Blast blast;
    blast.Centre = centre;
    blast.Radius = _explosionRange;
    // The force is the plain offset from the centre, so farther obstacles are pushed harder: one 4
    // units along x gets (4, 0, 0), one at 1 unit gets (1, 0, 0).
    blast.Falloff = Game::Obstacles::BlastFalloff::RawOffset;
    blast.Source = this;
    Game::Managers::LevelManager* levelManager = _levelManager.Get();
    // If this crash was itself caused by a blast being swept, the call only queues the new blast
    // and returns. The buildings below are wrecked at once in either case.
    Game::Obstacles::ExplosionSweep::Sweep(levelManager, blast);
    Game::LevelSystem::Level* level = levelManager ? levelManager->CurrentLevel : nullptr;
    if (!level || !level->CurrentWave) return;
    for (const auto& handle : level->CurrentWave->Buildings) {
        Game::Obstacles::Building* building = handle.Get();
        // Same inclusive range as the sweep, measured to the building's point: with a range of 6,
        // a point exactly 6 units away is still wrecked.
        if (building && !building->IsDestroyed() && (building->GetPoint() - centre).Magnitude() <= _explosionRange)
            building->Destroy();
    }
}

void Helicopter::Disable() {
    ArmedEnemy::Disable();
    _rotorSound.Stop();
    // The crash moved the parts into the level, so they have to be hidden one by one.
    for (Engine::Rigidbody* part : _helicopterParts)
        if (part) part->GetNode().SetActive(false);
}

void Helicopter::HighlightObject() {
    for (Engine::Rigidbody* part : _helicopterParts)
        if (part) Game::Obstacles::PropParts::SetHighlight(part->GetNode().GetComponent<Engine::MeshRenderer>(), 1);
}

void Helicopter::DisableHighlightObject() {
    for (Engine::Rigidbody* part : _helicopterParts)
        if (part) Game::Obstacles::PropParts::SetHighlight(part->GetNode().GetComponent<Engine::MeshRenderer>(), 0);
}

HelicopterPhase Helicopter::Phase() const {
    // The order matters: _thrown stays set after a crash, so the wreck is tested first. Without a
    // start animation there is no tween, and the helicopter counts as hovering from the beginning.
    if (IsDead) return HelicopterPhase::Wreck;
    if (_thrown) return HelicopterPhase::Thrown;
    if (IsHooked) return HelicopterPhase::Hooked;
    return _movementAnim.IsActive() ? HelicopterPhase::Rising : HelicopterPhase::Hovering;
}

void Helicopter::VisitFields(Engine::FieldVisitor& visitor) {
    ArmedEnemy::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_topRotor", _topRotor);
    Engine::Fields::Reference(visitor, "_backRotor", _backRotor);
    Engine::Fields::ReferenceList(visitor, "_helicopterParts", _helicopterParts);
    Engine::Fields::Reference(visitor, "_explosionEffect", _explosionEffect);
    visitor.Visit("_explosionRange", _explosionRange);
    Engine::Fields::Reference(visitor, "_missile", _missile);
    visitor.Visit("_startAnimation", _startAnimation);
}

}  // namespace Game::Enemy
