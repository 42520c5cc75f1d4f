// Level1Tutorial.cpp -- wiring the tutorial banner to the first level's events.
#include "levels/Level1Tutorial.h"

#include <string>

#include "engine/di/Container.h"
#include "engine/localization/Localization.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "hook/Hook.h"
#include "hook/HookBehaviour.h"
#include "hook/HookController.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "levels/LevelWave.h"
#include "levels/TutorialController.h"
#include "levels/TutorialPointer.h"
#include "obstacles/ObstacleBase.h"
#include "startup/GameInstaller.h"

namespace Game::Tutorial {

// Turns level and hook events into tutorial messages and pointer gestures. Start resolves the
// collaborators and subscribes; from then on the callbacks do the work, pairing ShowTerm for the
// text with Point for the hand. FirstToTap supplies the target when a wave starts and OnTheRope
// when something is hooked. The collaborators that are scene objects are held weakly and looked up
// again at each use, so a callback that finds one gone skips the work that needs it.
void Level1Tutorial::Start() {
    Engine::Di::Container* container = Installers::GameInstaller::MainContainer;
    if (!container) return;
    _levelManager = container->TryResolve<Managers::LevelManager>();
    _hookController = container->TryResolve<Hook::HookController>();
    _tutorialController = container->TryResolve<TutorialController>();
    _localization = container->TryResolve<Engine::Localization>();
    if (!_tutorialController) return;  // nothing to show the messages on
    if (!_localization) Engine::Log::Warning("Level1Tutorial: no Localization bound; the banner shows the terms");

    // The callbacks hold this weak handle instead of a raw pointer, so one that runs after the
    // component is gone does nothing.
    const Engine::Weak<Level1Tutorial> self(this);
    if (Managers::LevelManager* levelManager = _levelManager.Get()) {
        levelManager->OnStageStarted.Subscribe(
            [self] {
                if (Level1Tutorial* tutorial = self.Get()) {
                    tutorial->ShowTerm(WaveStartTerm);
                    tutorial->Point(TutorialPointer::Gesture::Tap, tutorial->FirstToTap());
                }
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
                if (Level1Tutorial* tutorial = self.Get()) {
                    tutorial->ShowTerm(HookedTerm);
                    tutorial->Point(TutorialPointer::Gesture::Swipe, tutorial->OnTheRope());
                }
            },
            this);
        // Flung (or pulled home): the swipe has been done, so the banner makes way until the next step.
        hookController->OnHookReleased.Subscribe(
            [self] {
                // The banner is looked up only if the tutorial still exists; either one missing
                // gives null and skips the clear.
                Level1Tutorial* tutorial = self.Get();
                if (TutorialController* banner = tutorial ? tutorial->_tutorialController.Get() : nullptr) banner->Clear();
            },
            this);
    }
}

void Level1Tutorial::ShowTerm(const char* term) {
    TutorialController* banner = _tutorialController.Get();
    if (!banner) return;
    // Without a localization table the player sees the key itself, for example "tutorial_text_1".
    banner->ShowMessage(_localization ? _localization->GetTranslation(term) : std::string(term));
}

void Level1Tutorial::HideBanner() {
    TutorialController* banner = _tutorialController.Get();
    if (!banner) return;
    // The pointer is reached through the banner and hidden explicitly, before the banner's node is
    // switched off.
    if (TutorialPointer* pointer = banner->Pointer()) pointer->Hide();
    banner->GetNode().SetActive(false);
}

void Level1Tutorial::Point(TutorialPointer::Gesture gesture, Game::Obstacles::ObstacleBase* obstacle) {
    TutorialController* banner = _tutorialController.Get();
    TutorialPointer* pointer = banner ? banner->Pointer() : nullptr;
    if (!pointer) return;
    // With no target the hand is put away, so it does not go on pointing at the obstacle of an
    // earlier step.
    if (!obstacle) {
        pointer->Hide();
        return;
    }
    // The middle of the body, where a finger would go.
    const auto* body = obstacle->GetNode().GetComponent<Engine::Collider>();
    // The obstacle's node goes along with the point, and an obstacle without a collider passes the
    // zero vector in place of a body centre.
    pointer->Show(gesture, &obstacle->GetNode(), body ? body->Center() : Engine::Vector3::Zero());
}

Game::Obstacles::ObstacleBase* Level1Tutorial::FirstToTap() const {
    const Managers::LevelManager* levelManager = _levelManager.Get();
    const LevelSystem::Level* level = levelManager ? levelManager->CurrentLevel : nullptr;
    if (!level || !level->CurrentWave) return nullptr;
    // Being listed as active in the wave is not enough: the node and its parents must be switched
    // on too, and the obstacle must allow being held. The first match in list order wins.
    for (Game::Obstacles::ObstacleBase* obstacle : level->CurrentWave->GetActiveObstacles())
        if (obstacle->GetNode().ActiveInHierarchy() && obstacle->CanBeHeld()) return obstacle;
    return nullptr;
}

Game::Obstacles::ObstacleBase* Level1Tutorial::OnTheRope() const {
    const Hook::HookController* hookController = _hookController.Get();
    const Hook::HookBehaviour* hooks = hookController ? hookController->GetHookBehaviour() : nullptr;
    if (!hooks) return nullptr;
    // The catch is announced before it takes the hook: the newest is the one not flagged hooked yet.
    Game::Obstacles::ObstacleBase* held = nullptr;
    // If the first hook holds an obstacle already flagged IsHooked and the second holds one not
    // yet flagged, the second is returned at once. If both are flagged, the loop runs to its end
    // and the last one in the list is returned.
    for (const Hook::Hook* hook : hooks->Hooks()) {
        Game::Obstacles::ObstacleBase* obstacle = hook ? hook->HookedObstacle : nullptr;
        if (!obstacle || obstacle->IsDead) continue;
        if (!obstacle->IsHooked) return obstacle;
        held = obstacle;
    }
    return held;
}

}  // namespace Game::Tutorial
