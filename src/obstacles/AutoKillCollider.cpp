// AutoKillCollider.cpp -- the kill zone's rule.
#include "obstacles/AutoKillCollider.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "obstacles/ObstacleBase.h"
#include "obstacles/ObstacleLookup.h"

namespace Game::Obstacles {

// Kills an obstacle the first time one of its colliders enters: OnTriggerEnter looks up the owner,
// ignores colliders without one, and uses _killed to tell each owner once.
const Engine::BoxCollider* AutoKillCollider::Volume() const {
    std::vector<Engine::BoxCollider*> boxes;
    GetNode().GetComponents(boxes);
    for (const Engine::BoxCollider* box : boxes)
        if (box->IsTrigger()) return box;
    return nullptr;
}

void AutoKillCollider::OnTriggerEnter(Engine::Collider& other) {
    ObstacleBase* owner = ObstacleLookup::OwnerOf(other);
    if (!owner) return;
    const bool told = std::any_of(_killed.begin(), _killed.end(),
                                  [owner](const Engine::Weak<ObstacleBase>& seen) { return seen.Get() == owner; });
    if (told) return;
    // Recorded before Dead runs, so an entry raised during that call already finds the owner
    // listed.
    _killed.emplace_back(owner);
    owner->Dead();
}

}  // namespace Game::Obstacles
