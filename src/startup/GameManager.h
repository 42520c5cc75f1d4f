// GameManager.h -- the start-up sequence of a play scene and its start-of-level popups.
#pragma once

#include "engine/scene/Component.h"

namespace Game::Managers {
class LevelManager;
}
namespace Game::UI {
class GameView;
}
namespace Game::Hook {
class HookBehaviour;
class HookController;
}  // namespace Game::Hook
namespace Game::Models {
class ArrowSkinController;
class GloveSkinController;
}  // namespace Game::Models

namespace Game::Managers {

/// Which announcement of extra ropes a level opens with.
enum class RopePopup { None, DoubleRope, TripleRope };

/// Lives in every play scene and in the chest room. Its load phase (Awake) initialises the scene's
/// components in a fixed order; its first-frame phase (Start) opens the popups the level id calls for.
/// The skins and the popups' own views join the sequence with their subsystems.
class GameManager : public Engine::Component {
public:
    void Installer(Hook::HookController* hookController, LevelManager* levelManager, UI::GameView* gameView,
                   Hook::HookBehaviour* hookBehaviour, Models::GloveSkinController* gloveSkinController,
                   Models::ArrowSkinController* arrowSkinController);
    void Inject(Engine::Di::Container& container) override;

    /// The double- or triple-rope announcement of the level, if any; true when one was asked for.
    bool DoubleTripleRopePopups();
    /// The new-character popup of every fifth level for the other groups; true when it opened.
    bool NewCharacterUnlockedPopups();

    /// The rate-us popup opens at this level id only.
    static bool ShouldOpenRateUs(int levelId);
    /// Groups 1 and 3 of the triple-rope test announce the second rope at level 10 and the third at 15.
    static RopePopup RopePopupFor(int levelId, int tripleRopeGroup);
    /// Every other group sees the new-character popup at each multiple of 5 except level 1.
    static bool ShouldOpenNewCharacter(int levelId, int tripleRopeGroup);

protected:
    void Awake() override;
    void Start() override;

private:
    Hook::HookController* _hookController = nullptr;
    Hook::HookBehaviour* _hookBehaviour = nullptr;
    Models::GloveSkinController* _gloveSkinController = nullptr;
    Models::ArrowSkinController* _arrowSkinController = nullptr;
    LevelManager* _levelManager = nullptr;
    UI::GameView* _gameView = nullptr;
};

}  // namespace Game::Managers
