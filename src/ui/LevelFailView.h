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
class LevelFailView : public ViewBase {
public:
    static constexpr const char* RevivePlacement = "revive_button";

    std::function<void()> _skipButtonClickEvent;
    std::function<void()> _tryAgainButtonEvent;

    void Installer(GameView* gameView, Models::UserCoinPanel* userCoinPanel);
    void Inject(Engine::Di::Container& container) override;

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    void ReviveButtonClicked(std::function<void()> action) { _skipButtonClickEvent = std::move(action); }
    void TryAgainButton(std::function<void()> action) { _tryAgainButtonEvent = std::move(action); }

    void Revive();
    void Retry();

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Models::UserCoinPanel* _userCoinPanel = nullptr;
    Engine::UI::Image* _backgroundImage = nullptr;
    Engine::Node* _title = nullptr;
    Engine::UI::Text* _levelIdText = nullptr;
    Engine::UI::Button* _skipButton = nullptr;
    Engine::UI::Button* _tryAgainButton = nullptr;
    Engine::Sequence _sequence;
};

}  // namespace Game::UI::Views
