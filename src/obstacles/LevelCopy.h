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
    /// Gives a copy a name of its own in the current wave: its name and the wave's obstacle count
    /// ("Missile_7"), so that the state tells every copy apart.
    static void NameInWave(Engine::Node& copy, Game::Managers::LevelManager* levelManager);
};

}  // namespace Game::Obstacles
