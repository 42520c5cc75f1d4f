// ImpactFeedback.h -- what a kill feels like: the hit-stop, the camera shake and the haptic pulse.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Component.h"

namespace Game::Managers {
class LevelManager;
}
namespace Game::Controllers {
class PlayerCameraController;
}
namespace Game::Obstacles {
class ObstacleBase;
}
namespace Game::LevelSystem {
class LevelWave;
}

namespace Game::Hook {

/// Watches the deaths of the current wave's enemies (subscribed to each of them when the wave starts)
/// and answers every one at once:
/// - a hit-stop: scaled time stands still for KillHoldSeconds of unscaled time (MultiKillHoldSeconds
///   when it is the second or later kill of a streak), through Engine::Time::Hold, so every timer of
///   the game (combo count, wave completion, throw deaths, warnings) keeps its length in game time;
/// - a camera shake, stronger for a multi-kill;
/// - one haptic pulse per frame: medium for a kill, heavy for a double or triple kill.
/// A streak is kills less than StreakWindow unscaled seconds apart. Projectiles, props and hostages
/// dying are no kills. Blast() shakes the camera for an explosion, by how near it went off, and asks
/// for the heavy pulse.
class ImpactFeedback : public Engine::Component {
public:
    static constexpr float KillHoldSeconds = 0.05f;
    static constexpr float MultiKillHoldSeconds = 0.08f;
    /// Scaled time during a hit-stop: stopped.
    static constexpr float HoldFactor = 0;
    static constexpr float StreakWindow = 0.3f;
    /// Degrees and unscaled seconds of the shakes.
    static constexpr float KillShake = 0.7f;
    static constexpr float KillShakeSeconds = 0.25f;
    static constexpr float MultiKillShake = 1.3f;
    static constexpr float MultiKillShakeSeconds = 0.35f;
    static constexpr float BlastShake = 2.2f;
    static constexpr float BlastShakeSeconds = 0.5f;

    void Installer(Game::Managers::LevelManager* levelManager,
                   Game::Controllers::PlayerCameraController* playerCameraController);
    void Inject(Engine::Di::Container& container) override;

    /// The answer to the death of `obstacle`; nothing unless it is an enemy or a boss.
    void ObstacleKilled(const Game::Obstacles::ObstacleBase& obstacle);
    /// An explosion at `centre` reaching `radius` units: a full shake when the player stands within
    /// twice the radius, weaker further off (never below a third).
    void Blast(const Engine::Vector3& centre, float radius);
    /// Kills in the running streak (0 before the first).
    int Streak() const { return _streak; }

protected:
    void LateUpdate() override;

private:
    /// Subscribes to the deaths of every wave's obstacles not watched yet, the first time for the whole
    /// level: a later wave's start then costs nothing. A death counts once its wave has started.
    void WatchWaves();
    void Watch(Game::LevelSystem::LevelWave& wave);

    /// How many of a wave's obstacles are watched (its list may grow while it plays).
    struct WatchedWave {
        const void* Wave;
        size_t Count;
    };

    Engine::Weak<Game::Managers::LevelManager> _levelManager;
    Engine::Weak<Game::Controllers::PlayerCameraController> _playerCameraController;
    std::vector<WatchedWave> _watched;
    int _streak = 0;
    double _lastKillTime = 0;
    // The strongest pulse asked for this frame, played once in LateUpdate.
    std::optional<Engine::HapticPulse> _pendingPulse;
};

}  // namespace Game::Hook
