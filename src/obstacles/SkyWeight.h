// SkyWeight.h -- an iron weight hung over the street that drops when hooked and kills what it hits.
#pragma once

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "obstacles/ObstacleBase.h"

namespace Engine {
class Collider;
class Rigidbody;
struct Collision;
}  // namespace Engine
namespace Helpers::Collision {
class CollisionHelper;
}

namespace Game::Obstacles {

/// Raised 5 units until its wave starts, then down into place over 2 s. Hooked (the rope comes straight
/// back), its weight drops. From its wave's start every obstacle the weight touches is told to die,
/// hanging or falling, with no force threshold.
class SkyWeight : public ObstacleBase {
public:
    static constexpr float RaiseHeight = 5.0f;
    static constexpr float DescendTime = 2.0f;

    bool AutoPullBack() const override;
    /// Scenery, whatever its MustDead.
    ObstacleFamily Family() const override;
    /// The base roles and Drops: its iron falls on what stands below.
    ObstacleRoles Roles() const override;
    /// "raised", "descending", "hanging", "dropped".
    ObstacleStatus Status() const override;
    void Initialize() override;
    void WaveStart() override;
    void Hooked(Game::Hook::Hook* hook) override;

    /// Base fields, then "_ironWeight" (the relay on the weight, whose body drops).
    void VisitFields(Engine::FieldVisitor& visitor) override;

    bool Dropped() const;
    /// The relay on the iron weight, or nullptr when none is authored.
    const Helpers::Collision::CollisionHelper* IronWeight() const { return _ironWeight; }

private:
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Collider* _collider = nullptr;
    Helpers::Collision::CollisionHelper* _ironWeight = nullptr;
    Engine::BasicEvent<const Engine::Collision&>::Id _weightSubscription = 0;
    Engine::Tween _descend;
    bool _started = false;
};

}  // namespace Game::Obstacles
