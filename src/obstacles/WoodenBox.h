// WoodenBox.h -- the crate: flung at enemies it knocks them dead, and it breaks into planks.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "obstacles/ObstacleBase.h"

namespace Engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace Engine

namespace Game::Audio {
class AudioManager;
}

namespace Game::Obstacles {

/// Intact -> hooked (planks highlighted) -> thrown (layer "Hooked"; a swipe with little sideways part
/// flies ten times deeper) -> broken (main collider off, planks loose, layer "Default"). It breaks when
/// a ragdoll enemy's hard collision involves it, in a blast, or by the throw's death timer; its own
/// impact handler never breaks it. Every collision it takes with a force over 100 knocks a must-die
/// owner of the other collider dead through ExplosionDead.
class WoodenBox : public ObstacleBase {
public:
    /// A throw whose |x| is at most this gets its depth multiplied by DepthBoost.
    static constexpr float StraightThrowLimit = 3.0f;
    static constexpr float DepthBoost = 10.0f;
    /// The push handed to what the box strikes, along the horizontal direction from the box.
    static constexpr float StrikePush = 50.0f;
    /// Share of the box's speed its planks keep when it breaks: the blow that broke it took the rest, so
    /// they tumble down where it struck rather than fly on out of sight.
    static constexpr float PlankSpeedShare = 0.3f;

    ObstacleFamily Family() const override;
    ObstacleRoles Roles() const override;
    /// The base Initialize, the audio manager, the own body and main collider; the planks held (kinematic, colliders off).
    void Initialize() override;
    /// Layer "Hooked", the rope let go (0.2 s), then the base Throw with the depth boost when straight.
    void Throw(Engine::Vector3 force) override;
    /// First time: main collider off, planks loose, the break sound. Every time: the base Dead and layer "Default", so a
    /// second kill reports again.
    void Dead() override;
    /// Body freed, Dead, then pushed as the base does.
    void ExplosionDead(Engine::Vector3 explosionForce) override;
    /// "_HighlightONOFF" on every plank's renderer.
    void HighlightObject() override;
    void DisableHighlightObject() override;

    /// The force the base Throw gets for a swipe `force`.
    static Engine::Vector3 ThrowForce(Engine::Vector3 force);
    const std::vector<Engine::Rigidbody*>& Pieces() const { return _pieces; }

    /// ObstacleBase's fields, then "_pieces".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Collider* _mainCollider = nullptr;
    std::vector<Engine::Rigidbody*> _pieces;
    Engine::Weak<Game::Audio::AudioManager> _audioManager;
};

}  // namespace Game::Obstacles
