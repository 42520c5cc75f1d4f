// WoodenScaffold.h -- one beam of a wooden frame: when any beam dies, the whole frame collapses.
#pragma once

#include <vector>

#include "obstacles/ObstacleBase.h"

namespace Engine {
class Rigidbody;
}

namespace Game::Obstacles {

/// Every beam is a WoodenScaffold under one parent. Standing -> collapsed: the first death of any
/// beam (a throw, a blast, a hard impact) frees its body and kills every beam of the same parent,
/// inactive ones included, each reported to the wave once.
class WoodenScaffold : public ObstacleBase {
public:
    /// m/s each freed beam is sent away from the frame's middle, so the frame falls apart instead of
    /// standing on as a stack of loose beams.
    static constexpr float CollapseSpeed = 1.8f;

    ObstacleFamily Family() const override;
    ObstacleRoles Roles() const override;
    /// The base Initialize, the own body, `_parent` (its own parent node unless authored) and every
    /// WoodenScaffold under it, inactive included, itself among them.
    void Initialize() override;
    /// The rope let go (0.2 s), the base Throw, then Dead.
    void Throw(Engine::Vector3 force) override;
    /// Once: the base Dead, the rope let go, the body freed and sent off CollapseSpeed from the frame's
    /// middle, then Dead on every beam of the frame.
    void Dead() override;
    /// Once: Dead, then pushed as the base does.
    void ExplosionDead(Engine::Vector3 explosionForce) override;

    const std::vector<WoodenScaffold*>& OtherPieces() const { return _otherPieces; }

    /// ObstacleBase's fields, then "_parent", "_otherPieces".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Node* _parent = nullptr;
    std::vector<WoodenScaffold*> _otherPieces;
};

}  // namespace Game::Obstacles
