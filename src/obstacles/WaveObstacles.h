// WaveObstacles.h -- the door to the current wave's obstacle list for multi-hook and explosion sweeps.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace Game::Managers {
class LevelManager;
}

namespace Game::Obstacles {

class ObstacleBase;

/// Reads LevelManager.CurrentLevel.CurrentWave.AllObstacles. The list grows at run time (bullets,
/// missiles, helicopters) and its entries may be destroyed, so callers walk a snapshot of live handles.
class WaveObstacles {
public:
    WaveObstacles() = delete;

    /// The current wave's list; nullptr without a level manager, a level or a current wave.
    static std::vector<Engine::Weak<ObstacleBase>>* CurrentList(Game::Managers::LevelManager* levelManager);
    /// Copies the live handles of the current wave's list into `out` (cleared first), in list order,
    /// so the caller may kill, blast and append while it walks them.
    static void Snapshot(Game::Managers::LevelManager* levelManager, std::vector<Engine::Weak<ObstacleBase>>& out);
    /// The same for any list.
    static void Snapshot(const std::vector<Engine::Weak<ObstacleBase>>& list,
                         std::vector<Engine::Weak<ObstacleBase>>& out);
};

}  // namespace Game::Obstacles
