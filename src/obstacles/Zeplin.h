// Zeplin.h -- the small airship that carries a key: drifts down when the key is taken and bursts on its first hit.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {
class Collider;
class Node;
class Rigidbody;
}  // namespace Engine

namespace Game::Managers {
class LevelManager;
}

namespace Game::Obstacles {

/// Not an obstacle: the key that hangs from it is. The key calls Initialize from its own Initialize and
/// Release when it is thrown. From then on the airship is a free body; the first collision it begins
/// bursts it once: its own effect replays under the level, and a blast of BlastRadius reaches the
/// current wave. The airship itself stays where it fell.
class Zeplin : public Engine::Component {
public:
    static constexpr float BlastRadius = 4.0f;

    /// Set by the first collision; never reset.
    bool IsDead = false;

    /// Takes the own collider and rigid body and resolves the level manager.
    void Initialize();
    /// Lets the airship fall: not kinematic, no constraints, `force` added as an ordinary force.
    void Release(Engine::Vector3 force);

    /// "_explosionEffect".
    void VisitFields(Engine::FieldVisitor& visitor) override;

    Engine::Rigidbody* Body() const { return _rigidbody; }

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    /// The burst: the effect replays where the airship is, left under the level so it outlives a
    /// hidden wave, then the blast sweep.
    void Explode();

    Engine::Node* _explosionEffect = nullptr;
    Engine::Weak<Game::Managers::LevelManager> _levelManager;
    Engine::Rigidbody* _rigidbody = nullptr;
    Engine::Collider* _collider = nullptr;
};

}  // namespace Game::Obstacles
