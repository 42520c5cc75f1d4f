// LevelWave.h -- one standing position of a level: its obstacles, its start and end, the travel onward.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "obstacles/Building.h"
#include "obstacles/ObstacleBase.h"

namespace Engine {
class FieldVisitor;
class Node;
}  // namespace Engine

namespace Game::Models {
class SimplePath;
}
namespace Game::Managers {
class LevelManager;
}
namespace Game::Controllers {
class PlayerCameraController;
class PlayerController;
}  // namespace Game::Controllers
namespace Game::Hook {
class HookBehaviour;
}

namespace Game::LevelSystem {

/// Lifecycle, each step once: Initialize (level build) -> PrepareWave (made current) -> StartWave
/// (hooks may be thrown) -> Complete (the level manager, 1 s after the last must-die death) -> the
/// travel step 0.5 s later -> LevelManager::NextStage on arrival, or the market.
class LevelWave : public Engine::Component {
public:
    /// Units per second along RunPath and MarketPath.
    static constexpr float RunSpeed = 5.0f;
    static constexpr float MarketSpeed = 10.0f;
    /// Seconds from completion to the travel step, and from there to the first move.
    static constexpr float LeaveDelay = 0.5f;
    static constexpr float TravelStartDelay = 0.4f;
    /// Fraction of the path the traveller looks ahead along it.
    static constexpr float TravelLookAhead = 0.2f;
    /// The node that walks the path while no camera rig is bound (a child of the level object).
    static constexpr const char* StandInName = "Traveller";

    /// Level data: 0 for the first wave, then 1, 2, ...
    int WaveId = 0;
    bool WaveCompleted = false;
    bool IsWaveStarted = false;
    /// Collected at Initialize; bullets, missiles and spawned helicopters are appended at run time and
    /// may be destroyed while listed, hence weak.
    std::vector<Engine::Weak<Game::Obstacles::ObstacleBase>> AllObstacles;
    /// The active Buildings below the wave, collected at Initialize: what a dying helicopter may wreck.
    std::vector<Engine::Weak<Game::Obstacles::Building>> Buildings;

    /// Level data: after completion run RunPath to the next wave; this wins over GoToMarket.
    bool RunToNextWave = false;
    /// Level data: after completion walk MarketPath to the market, which ends the level.
    bool GoToMarket = false;
    Game::Models::SimplePath* RunPath = nullptr;
    Game::Models::SimplePath* MarketPath = nullptr;
    /// Level data carried for the level designers; nothing reads them.
    Engine::Node* JumpPoint = nullptr;
    Engine::Node* JumpEndPoint = nullptr;

    /// The wave the level prepares at its build; every other wave waits with its people hidden.
    static constexpr int FirstWaveId = 0;

    /// Resolves collaborators, collects the active obstacles below the wave and initialises them. In a
    /// wave other than the first, the must-die obstacles and hostages are then hidden until WaveStart
    /// shows them, so that no tap goes to someone who cannot be hooked yet.
    void Initialize();
    /// WaveStart on every obstacle, unless the wave has already started.
    void PrepareWave();
    /// Logs, reports the stage start, makes hooks available and raises OnStageStarted. Once. A wave whose
    /// must-die obstacles all died before it started is counted at once, so it completes 1 s later.
    void StartWave();
    /// Logs, reports the stage, closes the hooks, raises OnStageCompleted and schedules the travel
    /// step. A second call does nothing.
    void Complete();
    /// The listed obstacles that are alive, not dead and must die, in list order.
    std::vector<Game::Obstacles::ObstacleBase*> GetActiveObstacles() const;
    /// Whether GetActiveObstacles would return anything; allocates nothing.
    bool HasActiveObstacles() const;
    /// Whether any listed obstacle must die, dead or alive.
    bool HasMustDeadObstacles() const;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    /// Deactivates the obstacles that Disable would hide after the wave.
    void HideUntilStart();
    /// Disables the obstacles and moves the player along the chosen route.
    void Leave();
    /// The moving object: the camera rig's node, or a stand-in under the level in a scene without one.
    Engine::Node* Traveller(const Game::Models::SimplePath& path);
    /// At the end of the route: the next wave (or the level's end), or the market.
    void Arrive(bool atMarket);

    // Scene singletons taken from the play scene's container at Initialize; weak because the level's
    // timers can outlive them when the scene unloads.
    Game::Managers::LevelManager* _levelManager = nullptr;
    Engine::Weak<Game::Controllers::PlayerCameraController> _playerCameraController;
    Engine::Weak<Game::Controllers::PlayerController> _playerController;
    Engine::Weak<Game::Hook::HookBehaviour> _hookBehaviour;
};

}  // namespace Game::LevelSystem
