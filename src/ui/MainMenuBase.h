// MainMenuBase.h -- what both main menu variants share: heading, tap-to-start, customize, settings.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI
namespace Helpers::UI {
class UIEvents;
}
namespace Game::Managers {
class LevelManager;
}
namespace Game::User {
class UserDataManager;
}

namespace Game::UI::Views {

/// The first screen of every play scene. Open and Close honour delay, time scale and onComplete:
///   Open:  pop-ins of settings at 0, customize at 0.1, (magnet at 0.15,) the tap area at 0.25 (times
///          the time scale) after `delay`; the tap area, settings and customize are disabled until the
///          last pop-in ends, then `onComplete` runs.
///   Close: pop-outs of settings at 0, the tap area at 0.1, customize at 0.2, (magnet at 0.3,) after
///          `delay`; `onComplete` runs at the end. The menu keeps its object shown: the heading and
///          whatever else it does not animate stay on screen.
/// A press on the tap area closes the menu, then shows the key counter and starts the level. Customize
/// hands the screen to the customize view (the menu closing twice as fast); settings opens over the
/// menu. While the layout has no such view, either button only logs and the menu stays as it is.
class MainMenuBase : public ViewBase {
public:
    void Installer(GameView* gameView, Managers::LevelManager* levelManager, User::UserDataManager* userDataManager);
    void Inject(Engine::Di::Container& container) override;

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    /// Wired to the press on the tap area.
    void TapToStartButtonClick();

    /// The tap area starts the level.
    ButtonRole RoleOfButton(std::string_view element) const override {
        return element == "_tapToStartButton" ? ButtonRole::Start : ButtonRole::Plain;
    }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    /// One control the menu pops in and out, with its start delays at time scale 1.
    struct AnimatedElement {
        Engine::Weak<Engine::Node> Element;
        float OpenDelay = 0;
        float CloseDelay = 0;
    };

    /// The variant's coin display, moved under the menu when it opens; nullptr when the layout has none.
    virtual Engine::Node* CoinDisplay() const = 0;
    /// Called once by Initialize after the shared controls are wired: the variant wires and lists its own.
    virtual void InitializeVariant(std::vector<AnimatedElement>& elements) { (void)elements; }
    /// Leaves `element` out of every later opening and closing.
    void StopAnimating(const Engine::Node* element);

private:
    void ShowLevelId();
    void SetControlsEnabled(bool enabled);
    void CustomizeButtonClicked();
    void SettingsButtonClicked();

    Managers::LevelManager* _levelManager = nullptr;
    User::UserDataManager* _userDataManager = nullptr;
    Engine::UI::Text* _levelIdText = nullptr;
    Helpers::UI::UIEvents* _tapToStartButton = nullptr;
    Engine::UI::Button* _customizeButton = nullptr;
    Engine::UI::Button* _settingsButton = nullptr;

    std::vector<AnimatedElement> _elements;
    Engine::Sequence _animation;
    bool _controlsWired = false;
};

}  // namespace Game::UI::Views
