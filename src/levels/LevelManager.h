// LevelManager.h -- owns the play scene's level: builds it, runs its waves, decides success and failure.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class FieldVisitor;
class Node;
namespace Di {
class Container;
}
}  // namespace Engine

namespace Helpers::UI {
class Dimmer;
}
namespace Game::UI {
class GameView;
}
namespace Game::User {
class UserDataManager;
}
namespace Game::LevelSystem {
class Level;
}
namespace Game::Hook {
class HookController;
}
namespace Game::Controllers {
class PlayerController;
}

namespace Game::Managers {
class LevelFireManager;
}

namespace Game::Managers {

/// Call order: Installer (by the scene's container), Initialize, InitializeLevel (load phase), then
/// StartLevel when the player taps to play. Obstacles call ObstacleDead on every death; the wave calls
/// NextStage when the player has arrived at its next position. IsLevelCompleted is the "ended" flag of
/// both outcomes: the first of LevelCompleted / LevelFailed wins until RevivePlayer or StartLevel.
class LevelManager : public Engine::Component {
public:
    /// The level object built under this node; null in the chest room and when its file failed to load.
    Game::LevelSystem::Level* CurrentLevel = nullptr;
    /// Authored: true only in the chest room, where no level is built or started.
    bool ChestScene = false;
    bool IsLevelCompleted = false;

    Engine::Event OnLevelInitialized;
    Engine::Event OnLevelStarted;
    Engine::Event OnStageStarted;
    Engine::Event OnStageCompleted;
    /// Raised once, before IsLevelCompleted is set.
    Engine::Event OnLevelCompleted;
    /// Raised once, after IsLevelCompleted is set.
    Engine::Event OnLevelFailed;

    /// The level index of the stored level id: (level id - 1) mod 100, 0..99.
    static int GetLevelId();

    void Installer(Helpers::UI::Dimmer* dimmer, Game::Hook::HookController* hookController,
                   Game::UI::GameView* gameView, Game::Controllers::PlayerController* playerController,
                   LevelFireManager* levelFireManager, Game::User::UserDataManager* userDataManager);
    void Inject(Engine::Di::Container& container) override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

    /// Chooses the level index (the stored level id, or _testLevel when it is not -1).
    void Initialize();
    /// Builds "LevelPrefabs/Level_" + index under this node and prepares its first wave. Nothing in the
    /// chest room; on a missing or broken file logs, keeps the message in LoadError() and builds nothing.
    void InitializeLevel();
    void StartLevel();
    /// Called by every obstacle when it dies; completes the wave 1 s after no must-die obstacle is left.
    void ObstacleDead();
    void StageCompleted();
    /// Called by the wave when the player has arrived: the next wave, or the level's completion.
    void NextStage();
    void LevelCompleted();
    void LevelFailed();
    /// After the failure screen's rewarded advert: play on in the same wave, or complete it if cleared.
    void RevivePlayer();
    /// Fades out (0.3 s after 0.5 s) and loads the scene of the now-current level.
    void NextLevelUI();
    /// What the success screen runs after it has paid the coins and advanced the level id: the chest
    /// room when three keys are held (outside market waves), else NextLevelUI. Acts once per scene.
    void ContinueAfterSuccess();
    /// What the failure screen's try-again button runs: a 0.2 s fade, then the same level afresh.
    void TryAgain();

    /// Level id x 1000 + the 1-based wave number, as text ("7002").
    /// Whether this scene's level ends in the market (a MarketController is bound).
    static bool IsMarketLevel();
    std::string GetAnalyticsLevelId() const;
    void StageStartEvent();
    /// Reports the wave and advances the wave number.
    void StageCompleteEvent();
    void LevelFailEvent();

    /// Why the level file could not be built; empty when it was (or none was asked for).
    const std::string& LoadError() const { return _loadError; }
    /// The level index chosen by Initialize.
    int LevelIndex() const { return _levelIndex; }

private:
    /// Loads "LevelPrefabs/Level_<index>" and checks it can be played; null and _loadError when not.
    std::unique_ptr<Engine::Node> LoadLevelObject();
    void FailLoad(const std::string& message);
    /// `callback` once `delay` + `duration` have passed, faded by the dimmer when there is one.
    void FadeOut(float delay, float duration, std::function<void()> callback);

    /// The success screen with its follow-up (the chest room or the next level) on both buttons.
    void OpenSuccessScreen();

    Helpers::UI::Dimmer* _dimmer = nullptr;
    Game::Hook::HookController* _hookController = nullptr;
    Game::UI::GameView* _gameView = nullptr;
    Game::Controllers::PlayerController* _playerController = nullptr;
    LevelFireManager* _levelFireManager = nullptr;
    Game::User::UserDataManager* _userDataManager = nullptr;

    int _analyticsLevelIndex = 1;
    int _levelIndex = 0;
    int _testLevel = -1;
    std::string _loadError;
    bool _leavingScene = false;
    // Set by LevelFailed until a revive or a new start: only a failed level can be revived.
    bool _failed = false;
};

}  // namespace Game::Managers
