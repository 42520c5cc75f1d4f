// PatrolHostage.h -- makes a hostage walk her route forth and back once her own wave has started.
#pragma once

#include "engine/scene/Component.h"
#include "obstacles/OwnWaveStart.h"
#include "obstacles/PathPatrol.h"

namespace Engine {
class Animator;
}
namespace Game::Models {
class SimplePath;
}

namespace Game::Hostage {

/// A companion of HostageWoman on the same node; she initialises it and stops it when she dies.
class PatrolHostage : public Engine::Component {
public:
    static constexpr const char* WalkBool = "walk";
    static constexpr float DefaultSpeed = 3.0f;

    /// Reads the route and waits for the own wave's stage start.
    void Initialize();
    /// Body kinematic, then the forth-and-back walk from the first point.
    void StartPatrol();
    void StopPatrol();

    /// "_simplePath", "_animator", "_movementSpeed".
    void VisitFields(Engine::FieldVisitor& visitor) override;

    const Game::Obstacles::PathPatrol& Patrol() const { return _patrolAnim; }
    const Game::Models::SimplePath* Route() const { return _simplePath; }

private:
    Game::Models::SimplePath* _simplePath = nullptr;
    Engine::Animator* _animator = nullptr;
    float _movementSpeed = DefaultSpeed;
    Game::Obstacles::PathPatrol _patrolAnim;
    Game::Obstacles::OwnWaveStart _waveStart;
};

}  // namespace Game::Hostage
