// GameManager.cpp -- the start-up order and the popup rules.
#include "startup/GameManager.h"

#include <string>

#include "engine/di/Container.h"
#include "hook/ArrowSkinController.h"
#include "hook/GloveSkinController.h"
#include "hook/HookBehaviour.h"
#include "hook/HookController.h"
#include "levels/LevelManager.h"
#include "publisher/Analytics.h"
#include "startup/BNUtils.h"
#include "startup/ConstValues.h"
#include "ui/GameView.h"
#include "ui/NewCharacterUnlocked.h"
#include "ui/ViewType.h"

namespace Game::Managers {

namespace {
// Starts a play scene and picks the popups for the player's level. Inject() fills the pointers
// through Installer(), Awake() then brings up skins, level, hooks and view in that order, and
// Start() opens popups on the view. The popup rules depend only on level id and test group, apart
// from the methods that read those values and show panels. ShowsRopePopups() splits the groups, so
// a player gets either the rope popups or the new-character popup.
bool ShowsRopePopups(int tripleRopeGroup) { return tripleRopeGroup == 1 || tripleRopeGroup == 3; }
constexpr float PopupDelay = 0.5f;
}  // namespace

bool GameManager::ShouldOpenRateUs(int levelId) { return levelId == ConstValues::RateUsLevel; }

// Group and level must both match: group 1 at level 10 gives DoubleRope, group 3 at level 15 gives
// TripleRope, and group 2 at level 10 gives None.
RopePopup GameManager::RopePopupFor(int levelId, int tripleRopeGroup) {
    if (!ShowsRopePopups(tripleRopeGroup)) return RopePopup::None;
    if (levelId == ConstValues::DoubleRopeLevel) return RopePopup::DoubleRope;
    if (levelId == ConstValues::TripleRopeLevel) return RopePopup::TripleRope;
    return RopePopup::None;
}

// Covers the groups that RopePopupFor() turns away: in group 2, levels 5, 10 and 15 qualify and 7
// does not; in group 1 none does.
bool GameManager::ShouldOpenNewCharacter(int levelId, int tripleRopeGroup) {
    return !ShowsRopePopups(tripleRopeGroup) && levelId % 5 == 0 && levelId != 1;
}

void GameManager::Installer(Hook::HookController* hookController, LevelManager* levelManager, UI::GameView* gameView,
                            Hook::HookBehaviour* hookBehaviour, Models::GloveSkinController* gloveSkinController,
                            Models::ArrowSkinController* arrowSkinController) {
    // Stored unchecked; a pointer may be null, so Awake() and Start() test before use.
    _gloveSkinController = gloveSkinController;
    _arrowSkinController = arrowSkinController;
    _hookController = hookController;
    _levelManager = levelManager;
    _gameView = gameView;
    _hookBehaviour = hookBehaviour;
}

void GameManager::Inject(Engine::Di::Container& container) {
    // The level and the views start without the hooks in a scene that has no player rig.
    container.InjectAllowingMissing(*this, &GameManager::Installer);
}

void GameManager::Awake() {
    if (!_levelManager || !_gameView) return;  // the scene lacks them; injection said which
    // The skins come first: each hook looks up its arrow head when the hook controller starts it.
    if (_gloveSkinController) _gloveSkinController->Initialize();
    if (_arrowSkinController) _arrowSkinController->Initialize();
    _levelManager->Initialize();
    _levelManager->InitializeLevel();
    if (_hookController) _hookController->Initialize();
    _gameView->Initialize();
    if (!_levelManager->ChestScene) {
        // Group 1 gets Main, any other group MainMenu_AB. GameInstaller picks the coin panel by
        // the same test, so the two conditions must change together.
        const bool mainLayout = Publisher::Analytics::GetGroupForABTest(ConstValues::UIAb) == 1;
        _gameView->ShowPanel(mainLayout ? UI::ViewType::Main : UI::ViewType::MainMenu_AB, PopupDelay, 1, nullptr);
    }
    // A chest scene gets no menu panel here, so the hook is made usable straight away, after its
    // controller's Initialize().
    if (_levelManager->ChestScene) {
        if (_hookController) _hookController->Enable();
        if (_hookBehaviour) _hookBehaviour->IsAvailable = true;
    }
}

void GameManager::Start() {
    if (!_gameView) return;
    // Rate-us belongs to level 2, which neither rule below matches, so at most one of the three
    // popups is due per start.
    if (ShouldOpenRateUs(Helpers::BNUtils::GetLevelId()))
        _gameView->ShowPanel(UI::ViewType::RateUs, PopupDelay, 1, nullptr);
    DoubleTripleRopePopups();
    NewCharacterUnlockedPopups();
}

bool GameManager::DoubleTripleRopePopups() {
    const int group = Publisher::Analytics::GetGroupForABTest(ConstValues::TripleRopeAB);
    switch (RopePopupFor(Helpers::BNUtils::GetLevelId(), group)) {
        case RopePopup::DoubleRope: _gameView->ShowPanel(UI::ViewType::DoubleRope, PopupDelay, 1, nullptr); return true;
        case RopePopup::TripleRope: _gameView->ShowPanel(UI::ViewType::TripleRope, PopupDelay, 1, nullptr); return true;
        case RopePopup::None: return false;
    }
    return false;
}

bool GameManager::NewCharacterUnlockedPopups() {
    const int group = Publisher::Analytics::GetGroupForABTest(ConstValues::TripleRopeAB);
    if (!ShouldOpenNewCharacter(Helpers::BNUtils::GetLevelId(), group)) return false;
    auto* popup = _gameView->GetView<UI::Views::NewCharacterUnlocked>(UI::ViewType::NewCharacterUnlocked);
    if (!popup) {
        Helpers::BNUtils::Log(
            *this, std::string("View not exist! - ") + UI::ViewTypeName(UI::ViewType::NewCharacterUnlocked), this);
        return false;
    }
    popup->OpenPopup();
    // Reports the popup's own state after the call, not merely that the rule matched.
    return popup->IsOpen;
}

}  // namespace Game::Managers
