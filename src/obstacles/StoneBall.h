// StoneBall.h -- a rolling stone that kills every obstacle it rolls into.
#pragma once

#include "engine/scene/Component.h"

namespace Game::Obstacles {

/// Physics rolls it as it is laid out; not an obstacle and never hooked. Every collision that begins
/// with an obstacle's collider kills that obstacle, however gently it touches.
class StoneBall : public Engine::Component {
protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
};

}  // namespace Game::Obstacles
