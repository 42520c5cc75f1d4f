// KillOnTouch.cpp -- the owner of the touched collider dies.
#include "obstacles/KillOnTouch.h"

#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleLookup.h"

namespace Game::Obstacles {

bool KillOnTouch::Kill(const Engine::Collider* other) {
    if (!other) return false;
    ObstacleBase* owner = ObstacleLookup::OwnerOf(*other);
    if (!owner) return false;
    owner->Dead();
    return true;
}

}  // namespace Game::Obstacles
