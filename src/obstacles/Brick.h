// Brick.h -- a brick of a brick elevator: held until its platform tips, then it kills what it lands on.
#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Rigidbody;
}

namespace Game::Obstacles {

/// Not an obstacle: the brick elevator readies it (kinematic) and lets it fall. A brick that touches a
/// living obstacle kills it, whatever the force; a dead one it leaves alone.
class Brick : public Engine::Component {
public:
    /// Takes its body and holds it kinematic on the platform.
    void Initilize();
    /// Under the current level's node and dynamic: it falls.
    void Enable();

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    Engine::Rigidbody* _rigidbody = nullptr;
};

}  // namespace Game::Obstacles
