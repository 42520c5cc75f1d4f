// Level1Tutorial.cpp -- wiring the tutorial banner to the first level's events.
#include "levels/Level1Tutorial.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/localization/Localization.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "hook/HookController.h"
#include "levels/LevelManager.h"
#include "levels/TutorialController.h"
#include "startup/GameInstaller.h"

namespace Game::Tutorial {

void Level1Tutorial::Start() {
    Engine::Di::Container* container = Installers::GameInstaller::MainContainer;
    if (!container) return;
    _levelManager = container->TryResolve<Managers::LevelManager>();
    _hookController = container->TryResolve<Hook::HookController>();
    _tutorialController = container->TryResolve<TutorialController>();
    _localization = container->TryResolve<Engine::Localization>();
    if (!_tutorialController) return;  // nothing to show the messages on
    if (!_localization) Engine::Log::Warning("Level1Tutorial: no Localization bound; the banner shows the terms");

    const Engine::Weak<Level1Tutorial> self(this);
    if (Managers::LevelManager* levelManager = _levelManager.Get()) {
        levelManager->OnStageStarted.Subscribe(
            [self] {
                if (Level1Tutorial* tutorial = self.Get()) tutorial->ShowTerm(WaveStartTerm);
            },
            this);
        levelManager->OnLevelCompleted.Subscribe(
            [self] {
                if (Level1Tutorial* tutorial = self.Get()) tutorial->HideBanner();
            },
            this);
        levelManager->OnLevelFailed.Subscribe(
            [self] {
                if (Level1Tutorial* tutorial = self.Get()) tutorial->HideBanner();
            },
            this);
    }
    if (Hook::HookController* hookController = _hookController.Get()) {
        hookController->OnObstacleHooked.Subscribe(
            [self] {
                if (Level1Tutorial* tutorial = self.Get()) tutorial->ShowTerm(HookedTerm);
            },
            this);
    }
}

void Level1Tutorial::ShowTerm(const char* term) {
    TutorialController* banner = _tutorialController.Get();
    if (!banner) return;
    banner->ShowMessage(_localization ? _localization->GetTranslation(term) : std::string(term));
}

void Level1Tutorial::HideBanner() {
    if (TutorialController* banner = _tutorialController.Get()) banner->GetNode().SetActive(false);
}

}  // namespace Game::Tutorial
