// Scaffolding.h -- a platform that carries obstacles: hooked, it drops and they die.
#pragma once

#include <vector>

#include "obstacles/ObstacleBase.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Game::Obstacles {

/// Hidden until its wave is made current (`_platformParent` shows then), standing, then fallen: hooked
/// (the rope comes straight back) it kills every obstacle it carries and its body and pieces drop,
/// the platform itself staying alive; blasted, it is pushed and dies as well.
class Scaffolding : public ObstacleBase {
public:
    /// m/s the freed posts are kicked out from under the platform, so it drops instead of resting on them.
    static constexpr float KickSpeed = 2.5f;

    bool AutoPullBack() const override;
    ObstacleFamily Family() const override;
    ObstacleRoles Roles() const override;
    /// The base WaveStart, then `_platformParent` shown.
    void WaveStart() override;
    /// `_platformParent` hidden, the base Initialize, the own body and collider.
    void Initialize() override;
    /// The base Hooked, Dead on every carried obstacle, then the own body dynamic and every piece kicked
    /// out (dynamic, KickSpeed away from the platform's middle).
    void Hooked(Game::Hook::Hook* hook) override;
    /// The base ExplosionDead, then the base Dead.
    void ExplosionDead(Engine::Vector3 explosionForce) override;

    const std::vector<ObstacleBase*>& Carried() const { return _obstacleBases; }

    /// ObstacleBase's fields, then "_platformParent", "_otherPieces", "_obstacleBases".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Node* _platformParent = nullptr;
    std::vector<Engine::Rigidbody*> _otherPieces;
    std::vector<ObstacleBase*> _obstacleBases;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Collider* _collider = nullptr;
};

}  // namespace Game::Obstacles
