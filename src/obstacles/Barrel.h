// Barrel.h -- the explosive barrel: hooked, hit hard or caught in a blast, it blows up and sets others off.
#pragma once

#include "engine/core/Object.h"
#include "obstacles/ObstacleBase.h"

namespace Engine {
class ParticleSystem;
struct Collision;
}  // namespace Engine
namespace Game::Audio {
class AudioManager;
}

namespace Game::Obstacles {

/// Alive until it explodes, exactly once: when hooked (the rope comes straight back), when a collision
/// begins with a force over 150, or when another blast reaches it. The explosion plays its sound,
/// reports the death, hides the barrel, leaves its particles playing in the level, sweeps the wave
/// with radius `_range` (barrels in range explode in the same frame, through the sweep's queue) and
/// throws the loose debris on the layer "Explosion" about.
class Barrel : public ObstacleBase {
public:
    /// Debris push: strength, upward modifier (velocity changes, centred on the barrel).
    static constexpr float DebrisForce = 10.0f;
    static constexpr float DebrisUpwardsModifier = 100.0f;

    bool AutoPullBack() const override;
    ObstacleFamily Family() const override;
    ObstacleRoles Roles() const override;
    /// The base Initialize, then the audio manager.
    void Initialize() override;
    /// The base Hooked, then the explosion at once.
    void Hooked(Game::Hook::Hook* hook) override;
    /// The explosion, once.
    void Dead() override;
    /// Another blast sets it off; its force is ignored.
    void ExplosionDead(Engine::Vector3 explosionForce) override;

    float Range() const { return _range; }

    /// ObstacleBase's fields, then "_range", "_explosionParticle".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    /// Every body with a collider on "Explosion" within reach: dynamic, and thrown away from the barrel.
    void ThrowDebris(const Engine::Vector3& centre) const;

    Engine::Weak<Game::Audio::AudioManager> _audioManager;
    float _range = 4.0f;
    Engine::ParticleSystem* _explosionParticle = nullptr;
};

}  // namespace Game::Obstacles
