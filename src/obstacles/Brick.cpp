// Brick.cpp -- a brick's fall and what it kills.
#include "obstacles/Brick.h"

#include "engine/di/Container.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Node.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleLookup.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

void Brick::Initilize() {
    _rigidbody = GetNode().GetComponent<Engine::Rigidbody>();
    if (_rigidbody) _rigidbody->SetIsKinematic(true);
}

void Brick::Enable() {
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    auto* levelManager = container ? container->TryResolve<Game::Managers::LevelManager>() : nullptr;
    GetNode().SetParent(levelManager && levelManager->CurrentLevel ? &levelManager->CurrentLevel->GetNode() : nullptr,
                        true);
    if (_rigidbody) _rigidbody->SetIsKinematic(false);
}

void Brick::OnCollisionEnter(const Engine::Collision& collision) {
    if (!collision.OtherCollider) return;
    ObstacleBase* owner = ObstacleLookup::OwnerOf(*collision.OtherCollider);
    if (owner && !owner->IsDead) owner->Dead();
}

}  // namespace Game::Obstacles
