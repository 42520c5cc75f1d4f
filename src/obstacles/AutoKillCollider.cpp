// AutoKillCollider.cpp -- the kill zone's rule.
#include "obstacles/AutoKillCollider.h"

#include <algorithm>

#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleLookup.h"

namespace Game::Obstacles {

void AutoKillCollider::OnTriggerEnter(Engine::Collider& other) {
    ObstacleBase* owner = ObstacleLookup::OwnerOf(other);
    if (!owner) return;
    const bool told = std::any_of(_killed.begin(), _killed.end(),
                                  [owner](const Engine::Weak<ObstacleBase>& seen) { return seen.Get() == owner; });
    if (told) return;
    _killed.emplace_back(owner);
    owner->Dead();
}

}  // namespace Game::Obstacles
