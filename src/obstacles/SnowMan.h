// SnowMan.h -- the snowman: hooked and thrown, it comes apart into its balls and stays alive.
#pragma once

#include <vector>

#include "obstacles/ObstacleBase.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Game::Obstacles {

class SnowManPiece;

/// Standing -> hooked (kinematic, own collider off, every ball highlighted) -> scattered (each ball
/// thrown with 0.8 of the swipe). It never dies by being thrown: no death timer runs, so a snowman with
/// MustDead needs another way to die (an impact or a blast through the base rules).
class SnowMan : public ObstacleBase {
public:
    /// Share of the swipe each ball takes.
    static constexpr float PieceForceFactor = 0.8f;
    /// Seconds before the camera turns back once the balls fly.
    static constexpr float ThrowPullDelay = 0.3f;

    ObstacleFamily Family() const override;
    ObstacleRoles Roles() const override;
    /// The base Initialize, own collider and body, every ball initialised; the camera looks at the
    /// second ball (the body). Fewer than two balls is bad data: logged.
    void Initialize() override;
    /// The base Hooked (which highlights the balls), own collider off, own body kinematic.
    void Hooked(Game::Hook::Hook* hook) override;
    /// Every ball thrown with PieceForceFactor × `force` and unlit, then the rope let go. Not the base Throw.
    void Throw(Engine::Vector3 force) override;
    void HighlightObject() override;
    void DisableHighlightObject() override;

    const std::vector<SnowManPiece*>& Pieces() const { return _pieces; }

    /// ObstacleBase's fields, then "_pieces".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Collider* _collider = nullptr;
    Engine::Rigidbody* _rigidbody = nullptr;
    std::vector<SnowManPiece*> _pieces;
};

}  // namespace Game::Obstacles
