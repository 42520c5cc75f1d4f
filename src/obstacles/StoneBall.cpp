// StoneBall.cpp -- the stone's rule.
#include "obstacles/StoneBall.h"

#include "engine/physics/Collision.h"
#include "obstacles/KillOnTouch.h"

namespace Game::Obstacles {

void StoneBall::OnCollisionEnter(const Engine::Collision& collision) { KillOnTouch::Kill(collision.OtherCollider); }

}  // namespace Game::Obstacles
