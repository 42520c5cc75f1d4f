// Level.h -- the root component of a level object: its ordered waves and which one is current.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Game::LevelSystem {

class LevelWave;

/// Built from level data by the level manager, which calls Initialize once the object is in the
/// scene. Wave ids run 0, 1, 2, ...; the first missing id ends the level, and of two waves with the
/// same id the first in hierarchy order plays. CurrentWave keeps pointing at the last wave after the
/// level ends.
class Level : public Engine::Component {
public:
    /// The wave being prepared, played or left; null until Initialize found wave 0.
    LevelWave* CurrentWave = nullptr;

    /// Collects the waves active now, initialises them, activates the level and prepares wave 0
    /// (which starts only when the player taps to play).
    void Initialize();
    /// Makes the wave whose id is the current wave index current and prepares it; false when none.
    bool StartWave();
    /// Advances to the next wave id, prepares and starts it; false when the level has no such wave.
    bool NextWave();
    /// Starts the current wave.
    void StartLevel();
    /// True when no collected wave is left uncompleted.
    bool IsAllStagesCompleted() const;
    /// Whether a wave with the id after the current one exists (NextWave would start it).
    bool HasNextWave() const;
    /// Called by the level manager after every obstacle death; the boss level spawns from here.
    virtual void ObstacleDead();

    const std::vector<LevelWave*>& Waves() const { return _levelWaves; }

private:
    LevelWave* FindWave(int waveId) const;

    std::vector<LevelWave*> _levelWaves;
    int _waveIndex = 0;
};

}  // namespace Game::LevelSystem
