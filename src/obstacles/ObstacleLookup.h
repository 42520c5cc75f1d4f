// ObstacleLookup.h -- which obstacle a collider belongs to: its own node's, else its nearest ancestor's.
#pragma once

namespace Engine {
class Collider;
class Node;
}  // namespace Engine

namespace Game::Obstacles {

class ObstacleBase;

/// Collision handlers of props and enemies use this to learn whether they struck an obstacle.
class ObstacleLookup {
public:
    ObstacleLookup() = delete;

    /// The ObstacleBase on `node`, else the first one found walking up its parents; null when none.
    static ObstacleBase* IsCollideWithEnemy(Engine::Node& node);
    /// IsCollideWithEnemy of the collider's node.
    static ObstacleBase* OwnerOf(const Engine::Collider& collider);
};

}  // namespace Game::Obstacles
