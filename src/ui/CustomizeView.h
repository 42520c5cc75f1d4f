// CustomizeView.h -- the customize screen: three tabs of owned and locked skins, choose to wear.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"
#include "ui/WatchData.h"

namespace Engine {
class VirtualCamera;
}
namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI
namespace Game::Controllers {
class PlayerController;
}
namespace Game::Hook {
class HookBehaviour;
}
namespace Game::Models {
class ArrowSkinController;
class GloveSkinController;
}  // namespace Game::Models
namespace Game::User {
class UserDataManager;
}
namespace Game::UI::Models {
class CustomizeButton;
class CustomizeTapButton;
}  // namespace Game::UI::Models

namespace Game::UI::Views {

class ShopView;

/// View type Customize, opened from the main menu. Open: the watch tab first, the close-up camera
/// (`_cameraPath` under the player) at priority CameraPriority, the player turned up to (−40, 0, 0)
/// over 0.5 s in the market pose, and the panel sliding in from below over 0.7 s (OutBack), then
/// `onComplete`. Close: all of it back (camera priority 0, hand idle), the panel slides out, then
/// `onComplete` and the view hides. Delay and time scale are not used. A grid is rebuilt from the
/// player's data each time its tab is chosen and after every choice in it. The close button goes back
/// to the main menu of the player's layout (the one the player came from).
class CustomizeView : public ViewBase {
public:
    static constexpr int CameraPriority = 12;
    static constexpr float TurnDuration = 0.5f;
    static constexpr float SlideDuration = 0.7f;
    static constexpr float HiddenOffset = -960;

    void Installer(GameView* gameView, Controllers::PlayerController* playerController,
                   User::UserDataManager* userDataManager, Game::Models::GloveSkinController* gloveSkinController,
                   Game::Models::ArrowSkinController* arrowSkinController, Hook::HookBehaviour* hookBehaviour);
    void Inject(Engine::Di::Container& container) override;

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    void WatchTapClicked();
    void RopeTapClicked();
    void GloveTapClicked();
    void InitializeWatchButtons();
    void InitializeArrowButtons();
    void InitializeGloveButtons();

    const std::vector<Models::CustomizeButton*>& WatchCells() const { return _watchCustomizeButtons; }
    const std::vector<Models::CustomizeButton*>& RopeCells() const { return _ropeCustomizeButtons; }
    const std::vector<Models::CustomizeButton*>& GloveCells() const { return _gloveCustomizeButtons; }

    /// Cells are named "_gloveCustomizeButtons[i]" (and likewise for watches and ropes).
    void VisitControls(Engine::FieldVisitor& visitor) override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Engine::VirtualCamera* Camera() const;
    void ShowTab(Models::CustomizeTapButton* shown);
    void ChooseWatch(int id);

    Controllers::PlayerController* _playerController = nullptr;
    User::UserDataManager* _userDataManager = nullptr;
    Game::Models::GloveSkinController* _gloveSkinController = nullptr;
    Game::Models::ArrowSkinController* _arrowSkinController = nullptr;
    Hook::HookBehaviour* _hookBehaviour = nullptr;

    std::string _cameraPath = "CustomizeCamera";
    Engine::UI::Button* _closeButton = nullptr;
    std::vector<Models::CustomizeButton*> _watchCustomizeButtons;
    std::vector<Models::CustomizeButton*> _ropeCustomizeButtons;
    std::vector<Models::CustomizeButton*> _gloveCustomizeButtons;
    Engine::UI::RectTransform* _interactionArea = nullptr;
    Models::CustomizeTapButton* _watchButton = nullptr;
    Models::CustomizeTapButton* _ropeButton = nullptr;
    Models::CustomizeTapButton* _gloveButton = nullptr;

    ShopView* _shopView = nullptr;
    std::vector<Game::Models::Shop::WatchData>* _allDatas = nullptr;
    std::vector<std::string> _cellNames[3];
    Engine::Tween _slide;
    bool _wired = false;
};

}  // namespace Game::UI::Views
