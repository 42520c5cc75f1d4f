// ObstacleLookup.cpp -- the owner walk up the parent chain.
#include "obstacles/ObstacleLookup.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "obstacles/ObstacleBase.h"

namespace Game::Obstacles {

// Finds the obstacle that owns a node or collider by climbing from the node through its parents.
// The nearest match wins, so an obstacle nested under another is returned before its carrier.
ObstacleBase* ObstacleLookup::IsCollideWithEnemy(Engine::Node& node) {
    for (Engine::Node* current = &node; current; current = current->Parent())
        if (ObstacleBase* obstacle = current->GetComponent<ObstacleBase>()) return obstacle;
    return nullptr;
}

ObstacleBase* ObstacleLookup::OwnerOf(const Engine::Collider& collider) {
    return IsCollideWithEnemy(collider.GetNode());
}

}  // namespace Game::Obstacles
