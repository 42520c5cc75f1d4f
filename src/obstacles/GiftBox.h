// GiftBox.h -- the gift box: thrown harder than a crate, it kills whatever it strikes hard.
#pragma once

#include "obstacles/ObstacleBase.h"

namespace Engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace Engine

namespace Game::Obstacles {

/// Held and flung like any obstacle, with the horizontal part of the swipe multiplied by
/// HorizontalBoost. Any collision with a force of at least 150 kills the owner of the other collider.
class GiftBox : public ObstacleBase {
public:
    static constexpr float HorizontalBoost = 1.7f;
    static constexpr float ThrowPullDelay = 0.2f;

    ObstacleFamily Family() const override;
    ObstacleRoles Roles() const override;
    /// The base Initialize, then the own collider and body.
    void Initialize() override;
    /// The base Throw with x and z boosted, then the rope let go.
    void Throw(Engine::Vector3 force) override;

    /// What the base Throw gets for a swipe `force`.
    static Engine::Vector3 ThrowForce(Engine::Vector3 force);

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Collider* _collider = nullptr;
    Engine::Rigidbody* _rigidbody = nullptr;
};

}  // namespace Game::Obstacles
