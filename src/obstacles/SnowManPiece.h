// SnowManPiece.h -- one ball of a snowman: held in place until its snowman is thrown, then a body of its own.
#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace Engine

namespace Game::Obstacles {

/// Not an obstacle: only its snowman calls it.
class SnowManPiece : public Engine::Component {
public:
    /// Takes the collider, rigid body and mesh renderer on its node, and holds the ball in the stack
    /// (kinematic, collider off).
    void Initialize();
    void HighlightObject();
    void DisableHighlight();
    /// Collider on, body dynamic, `force` added as a velocity change. The ball leaves its snowman's node
    /// for the level's, so it tumbles on its own.
    void Throw(Engine::Vector3 force);

    Engine::Rigidbody* Body() const { return _rigidbody; }

private:
    Engine::Collider* _collider = nullptr;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::MeshRenderer* _meshRenderer = nullptr;
};

}  // namespace Game::Obstacles
