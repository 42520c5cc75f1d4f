// Brick.h -- a brick of a brick elevator: held until its platform tips, then it kills what it lands on.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Engine {
class Rigidbody;
}
namespace Game::Audio {
class AudioManager;
}

namespace Game::Obstacles {

/// Not an obstacle: the brick elevator readies it (kinematic) and lets it fall. A brick that touches a
/// living obstacle kills it, whatever the force; a dead one it leaves alone. Its first landing after the
/// drop clatters (one brick-fall sound at a time for a whole load).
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
    Engine::Weak<Game::Audio::AudioManager> _audioManager;
    bool _falling = false;
};

}  // namespace Game::Obstacles
