// Helicopter.h -- the boss wave's helicopter: rises, fires missiles, and crashes in a wrecking blast.
#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "obstacles/ArmedEnemy.h"
#include "obstacles/LoopedSound.h"

namespace Engine {
class Collider;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
struct Collision;
}  // namespace Engine
namespace Helpers {
class AutoRotate;
}
namespace Game::Obstacles {
class HelicopterMissile;
}

namespace Game::Enemy {

/// Where a helicopter is in its life, as the state reports it.
enum class HelicopterPhase { Rising, Hovering, Hooked, Thrown, Wreck };

/// Rises RiseHeight over RiseTime when its wave starts, its rotor sound looping until the crash, then hovers and fires a copy of its mounted
/// missile when the pacing lets it. Hooked it spins on the rope. Any collision that is not with a
/// missile crashes it at once: the crash chars every mesh, scatters its parts, and blasts every living
/// obstacle of the wave within `_explosionRange` (the boss loses a point) and wrecks the buildings of
/// the wave within the same range.
class Helicopter : public ArmedEnemy {
public:
    static constexpr float RiseHeight = 15.0f;
    static constexpr float RiseTime = 3.0f;
    /// Seconds after a throw before the rope is pulled back.
    static constexpr float ThrowPullDelay = 0.2f;
    /// Seconds the rotors take to stop after the crash.
    static constexpr float RotorStopTime = 1.0f;
    /// The wreck's colour multiplier: almost black.
    static constexpr float CharredBlue = 20.0f / 255.0f;

    /// The enemy's roles and Crashes.
    Game::Obstacles::ObstacleRoles Roles() const override;
    void Initialize() override;
    void WaveStart() override;
    /// A copy of the mounted missile, launched; the template stays mounted.
    void Fire() override;
    /// Spins on the rope: gravity off, dynamic, a turn about world up with a tenth of world forward.
    void Hooked(Game::Hook::Hook* hook) override;
    void Throw(Engine::Vector3 force) override;
    /// The crash, once.
    void Dead() override;
    /// The base Disable, and the scattered parts go with it.
    void Disable() override;
    void HighlightObject() override;
    void DisableHighlightObject() override;

    HelicopterPhase Phase() const;
    float ExplosionRange() const { return _explosionRange; }
    /// Its rotor sound is playing.
    bool IsRotorSounding() const { return _rotorSound.IsPlaying(); }
    /// The missile most recently fired; null before the first shot.
    Game::Obstacles::HelicopterMissile* LastMissile() const { return _lastMissile.Get(); }

    /// Base fields, then "_topRotor", "_backRotor", "_helicopterParts", "_explosionEffect",
    /// "_explosionRange", "_missile", "_startAnimation".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    void Blast();

    Helpers::AutoRotate* _topRotor = nullptr;
    Helpers::AutoRotate* _backRotor = nullptr;
    std::vector<Engine::Rigidbody*> _helicopterParts;
    Engine::ParticleSystem* _explosionEffect = nullptr;
    std::vector<Engine::MeshRenderer*> _meshRenderers;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Collider* _collider = nullptr;
    float _explosionRange = 6.0f;
    Game::Obstacles::HelicopterMissile* _missile = nullptr;
    bool _startAnimation = true;
    Engine::Tween _movementAnim;
    Engine::Weak<Game::Obstacles::HelicopterMissile> _lastMissile;
    bool _thrown = false;
    Game::Obstacles::LoopedSound _rotorSound;
};

}  // namespace Game::Enemy
