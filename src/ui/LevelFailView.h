// LevelFailView.h -- the fail screen: revive by rewarded advert, or try again.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI
namespace Game::UI::Models {
class UserCoinPanel;
}

namespace Game::UI::Views {

/// View type LevelFail, opened by the level manager 2 s after the failure with both continuations set.
///
/// Open (ts = time scale, after `delay`): the coin counter moves under the screen and shows, and the
/// opaque background shows, as the title starts to pop in at 0, the
/// revive button pops in at 0.2·ts, try again at 0.3·ts (each over 0.2·ts, OutBack); then both buttons
/// are enabled and `onComplete` runs. Close: both disabled at once, the same three shrink (InBack) in
/// the same order; then the screen hides and `onComplete` runs.
class LevelFailView : public ViewBase {
public:
    static constexpr const char* RevivePlacement = "revive_button";
    static constexpr float ReviveDelay = 0.2f;
    static constexpr float TryAgainDelay = 0.3f;

    std::function<void()> _skipButtonClickEvent;
    std::function<void()> _tryAgainButtonEvent;

    void Installer(GameView* gameView, Models::UserCoinPanel* userCoinPanel);
    void Inject(Engine::Di::Container& container) override;

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    void ReviveButtonClicked(std::function<void()> action) { _skipButtonClickEvent = std::move(action); }
    void TryAgainButton(std::function<void()> action) { _tryAgainButtonEvent = std::move(action); }

    /// The revive button: a rewarded advert; when it pays, the screen closes at once and the revive
    /// continuation runs.
    void Revive();
    /// The try-again button: the screen closes at once and the retry continuation runs.
    void Retry();

    /// The revive takes an advert; trying again does not.
    ButtonRole RoleOfButton(std::string_view element) const override {
        return element == "_skipButton" ? ButtonRole::Advert : ButtonRole::Plain;
    }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void SetButtonsEnabled(bool enabled);

    Models::UserCoinPanel* _userCoinPanel = nullptr;
    Engine::UI::Image* _backgroundImage = nullptr;
    Engine::Node* _title = nullptr;
    Engine::UI::Text* _levelIdText = nullptr;
    Engine::UI::Button* _skipButton = nullptr;
    Engine::UI::Button* _tryAgainButton = nullptr;
    Engine::Sequence _sequence;
    bool _controlsWired = false;
};

}  // namespace Game::UI::Views
