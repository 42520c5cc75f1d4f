// PatrolHostage.cpp -- the walking hostage's route.
#include "obstacles/PatrolHostage.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "hook/SimplePath.h"
#include "obstacles/ObstacleBase.h"
#include "startup/GameInstaller.h"
#include "engine/di/Container.h"
#include "levels/LevelManager.h"

namespace Game::Hostage {

// Makes a hostage walk a route once her own wave starts. Initialize loads the route and
// subscribes; the callback switches on the walk animation and calls StartPatrol, which runs the
// legs until StopPatrol.
void PatrolHostage::Initialize() {
    if (_simplePath) _patrolAnim.SetRoute(_simplePath->GetPoints(), _simplePath->GetLength(), _movementSpeed);
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    auto* levelManager = container ? container->TryResolve<Game::Managers::LevelManager>() : nullptr;
    Engine::Weak<PatrolHostage> self(this);
    // With no level manager, Watch subscribes to nothing and she stands still.
    _waveStart.Watch(*this, levelManager, [self] {
        PatrolHostage* patrol = self.Get();
        if (!patrol) return;
        const auto* obstacle = patrol->GetNode().GetComponent<Game::Obstacles::ObstacleBase>();
        // StopPatrol does not end the subscription, so a later stage start can still arrive here
        // after her death.
        if (obstacle && obstacle->IsDead) return;
        if (patrol->_animator) patrol->_animator->SetBool(WalkBool, true);
        patrol->StartPatrol();
    });
}

void PatrolHostage::StartPatrol() {
    // The tween moves the node itself, so physics must not pull the body at the same time.
    if (auto* body = GetNode().GetComponent<Engine::Rigidbody>()) body->SetIsKinematic(true);
    _patrolAnim.Start(GetNode());
}

// Ends only the movement; the walk animation flag and the kinematic body stay as they are.
void PatrolHostage::StopPatrol() { _patrolAnim.Stop(); }

void PatrolHostage::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_simplePath", _simplePath);
    Engine::Fields::Reference(visitor, "_animator", _animator);
    visitor.Visit("_movementSpeed", _movementSpeed);
}

}  // namespace Game::Hostage
