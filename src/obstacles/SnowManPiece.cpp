// SnowManPiece.cpp -- a ball's parts, its highlight and its throw.
#include "obstacles/SnowManPiece.h"

#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "levels/LevelManager.h"
#include "obstacles/LevelDrop.h"
#include "obstacles/PropParts.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

void SnowManPiece::Initialize() {
    _collider = PropParts::SolidCollider(GetNode());
    _rigidbody = GetNode().GetComponent<Engine::Rigidbody>();
    _meshRenderer = GetNode().GetComponent<Engine::MeshRenderer>();
    // Stacked, the ball is part of its snowman's body; it collides on its own only once thrown.
    if (_rigidbody) PropParts::Hold(*_rigidbody);
}

void SnowManPiece::HighlightObject() { PropParts::SetHighlight(_meshRenderer, 1); }

void SnowManPiece::DisableHighlight() { PropParts::SetHighlight(_meshRenderer, 0); }

void SnowManPiece::Throw(Engine::Vector3 force) {
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    LevelDrop::IntoLevel(container ? container->TryResolve<Game::Managers::LevelManager>() : nullptr, GetNode());
    if (_collider) _collider->SetEnabled(true);
    if (!_rigidbody) return;
    _rigidbody->SetIsKinematic(false);
    _rigidbody->AddForce(force, Engine::ForceMode::VelocityChange);
}

}  // namespace Game::Obstacles
