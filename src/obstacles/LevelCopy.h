// LevelCopy.h -- a copy of a template node placed under the current level, for shots and spawns.
#pragma once

#include <string>

namespace Engine {
class Node;
}
namespace Game::Managers {
class LevelManager;
}

namespace Game::Obstacles {

class LevelCopy {
public:
    LevelCopy() = delete;

    /// An inactive copy of `source` under the current level's node (the scene root without a level),
    /// at `source`'s world position and rotation; null, logged with `who`, when it cannot be made.
    static Engine::Node* Make(Engine::Node& source, Game::Managers::LevelManager* levelManager, const std::string& who);
};

}  // namespace Game::Obstacles
