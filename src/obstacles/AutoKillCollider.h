// AutoKillCollider.h -- a kill zone: every obstacle whose collider enters its trigger volume dies.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace Engine {
class BoxCollider;
}

namespace Game::Obstacles {

class ObstacleBase;

/// Sits on a node with a trigger collider; not an obstacle and never hooked. Each obstacle is told to
/// die once, at the first of its colliders to enter (a body has its solid collider and its tap target);
/// one already dead by other means is told too, and its own Dead decides what that does.
class AutoKillCollider : public Engine::Component {
public:
    /// The trigger box on its node that things enter; null when it has none (then nothing ever does).
    const Engine::BoxCollider* Volume() const;

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    std::vector<Engine::Weak<ObstacleBase>> _killed;
};

}  // namespace Game::Obstacles
