// OwnWaveStart.cpp -- the own-wave test at every stage start.
#include "obstacles/OwnWaveStart.h"

#include "engine/di/Container.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "startup/GameInstaller.h"

namespace Game::Obstacles {

// Runs a callback when a stage starts and the level's current wave is the owner's own. Watch finds
// that wave and subscribes, each stage start repeats the test, and Stop or destruction ends it.
OwnWaveStart::~OwnWaveStart() { Stop(); }

void OwnWaveStart::Watch(Engine::Component& owner, Game::Managers::LevelManager* levelManager,
                         std::function<void()> onStart) {
    // Must come before _levelManager is replaced, since Stop unsubscribes from the manager stored
    // there.
    Stop();
    _levelManager = levelManager;
    _wave = owner.GetNode().GetComponentInParent<Game::LevelSystem::LevelWave>(true);
    if (!levelManager || !_wave.Get()) return;
    Engine::Weak<OwnWaveStart> self(this);
    _subscription = levelManager->OnStageStarted.Subscribe(
        [self, onStart = std::move(onStart)] {
            OwnWaveStart* watch = self.Get();
            if (!watch) return;
            Game::Managers::LevelManager* manager = watch->_levelManager.Get();
            Game::LevelSystem::LevelWave* wave = watch->_wave.Get();
            // Compared at the event, because the current wave changes as the level advances.
            if (manager && wave && manager->CurrentLevel && manager->CurrentLevel->CurrentWave == wave) onStart();
        },
        this);
}

void OwnWaveStart::WatchOnce(Engine::Component& owner, std::function<void()> onStart) {
    if (_watchedOnce) return;
    Engine::Di::Container* container = Game::Installers::GameInstaller::MainContainer;
    auto* levelManager = container ? container->TryResolve<Game::Managers::LevelManager>() : nullptr;
    if (!levelManager) return;
    // Set only once a manager is found, so a call made too early can be repeated.
    _watchedOnce = true;
    Watch(owner, levelManager, std::move(onStart));
}

void OwnWaveStart::Stop() {
    // Zero means not subscribed, which makes repeated calls harmless.
    if (!_subscription) return;
    if (Game::Managers::LevelManager* manager = _levelManager.Get()) manager->OnStageStarted.Unsubscribe(_subscription);
    _subscription = 0;
}

}  // namespace Game::Obstacles
