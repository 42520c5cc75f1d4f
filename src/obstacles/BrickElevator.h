// BrickElevator.h -- a brick-laden platform on two ropes that tips when hooked and drops its bricks.
#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "obstacles/ObstacleBase.h"

namespace Engine {
class Collider;
class Node;
class Rigidbody;
}  // namespace Engine

namespace Game::Obstacles {

class Brick;

/// Comes down 10 units into place over 2 s when its wave starts. Hooked (the rope comes straight
/// back), the rope point farther from the player's hand tips, the other side's rope pieces fall loose
/// and every brick drops. A tie tips the right point and so releases the left rope. Once its wave is over
/// its bricks are put away and the platform is hauled back up out of the player's way.
class BrickElevator : public ObstacleBase {
public:
    static constexpr float RaiseHeight = 10.0f;
    static constexpr float DescendTime = 2.0f;

    /// Which rope falls loose when it tips.
    enum class Side { None, Left, Right };

    bool AutoPullBack() const override;
    /// Scenery, whatever its MustDead.
    ObstacleFamily Family() const override;
    /// The base roles and Drops: its bricks fall on what stands below.
    ObstacleRoles Roles() const override;
    /// "raised", "descending", "hanging" (in place, waiting for a hook), "tipped", "leaving".
    ObstacleStatus Status() const override;
    void WaveStart() override;
    void Initialize() override;
    void Hooked(Game::Hook::Hook* hook) override;
    /// The base's; its bricks put away; its tip and swing end and it is hauled up out of sight.
    void Disable() override;

    /// The side whose rope pieces a hook from `hand` releases: the right's when the left point is the
    /// farther, else (the right farther, or a tie) the left's.
    Side ReleasedSideFrom(const Engine::Vector3& hand) const;
    Side Released() const { return _released; }
    const std::vector<Brick*>& Bricks() const { return _allBricks; }
    bool HasRopePoints() const { return _leftPoint && _rightPoint && _rotatePivot; }

    /// Base fields, then "_leftPoint", "_rightPoint", "_allBricks", "_leftRopeRigidbodies",
    /// "_rightRopeRigidbodies", "_rotatePivot".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void Release(const std::vector<Engine::Rigidbody*>& rope, float minSpeed, float maxSpeed);

    Engine::Node* _leftPoint = nullptr;
    Engine::Node* _rightPoint = nullptr;
    std::vector<Brick*> _allBricks;
    std::vector<Engine::Rigidbody*> _leftRopeRigidbodies;
    std::vector<Engine::Rigidbody*> _rightRopeRigidbodies;
    Engine::Node* _rotatePivot = nullptr;
    Engine::Collider* _obstacleCollider = nullptr;
    Side _released = Side::None;
    bool _started = false;
    bool _tipped = false;
    Engine::Tween _descend;
    Engine::Tween _tip;
    Engine::Tween _swing;
    Engine::Tween _haul;
};

}  // namespace Game::Obstacles
