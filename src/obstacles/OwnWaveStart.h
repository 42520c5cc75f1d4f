// OwnWaveStart.h -- calls back when the level's current wave at a stage start is the owner's own wave.
#pragma once

#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Engine {
class Component;
}
namespace Game::LevelSystem {
class LevelWave;
}
namespace Game::Managers {
class LevelManager;
}

namespace Game::Obstacles {

/// The stage-started subscription of everything that wakes with its own wave (patrollers, walkers,
/// bikes, trucks, walking hostages): the wave is the owner's nearest wave ancestor, found once.
class OwnWaveStart : public Engine::Object {
public:
    ~OwnWaveStart() override;
    /// Replaces an earlier subscription. Without a level manager or a wave nothing is ever called.
    void Watch(Engine::Component& owner, Game::Managers::LevelManager* levelManager, std::function<void()> onStart);
    /// For scenery (no obstacle, so no level manager of its own): the first call that finds the game's
    /// level manager watches with it; every later call does nothing, even after Stop.
    void WatchOnce(Engine::Component& owner, std::function<void()> onStart);
    void Stop();
    Game::LevelSystem::LevelWave* Wave() const { return _wave.Get(); }

private:
    Engine::Weak<Game::Managers::LevelManager> _levelManager;
    Engine::Weak<Game::LevelSystem::LevelWave> _wave;
    Engine::Event::Id _subscription = 0;
    bool _watchedOnce = false;
};

}  // namespace Game::Obstacles
