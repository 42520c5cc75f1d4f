// LevelDrop.h -- moving a node under the current level, so it outlives the obstacle it came from.
#pragma once

namespace Engine {
class Node;
}
namespace Game::Managers {
class LevelManager;
}

namespace Game::Obstacles {

/// A blast's particles, a broken box's planks and a thrown neighbour leave their obstacle's node for
/// the level's, keeping their world pose: they stay when the obstacle is hidden, and go with the level.
class LevelDrop {
public:
    LevelDrop() = delete;

    /// Under the current level's node; the scene's root without a level.
    static void IntoLevel(Game::Managers::LevelManager* levelManager, Engine::Node& node);
};

}  // namespace Game::Obstacles
