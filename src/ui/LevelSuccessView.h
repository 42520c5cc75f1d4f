// LevelSuccessView.h -- the success screen: pays the level's coins and advances the level id.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI
namespace Game::User {
class UserDataManager;
}
namespace Game::UI::Models {
class UserCoinPanel;
}

namespace Game::UI::Views {

/// View type LevelSuccess. The level manager opens it and sets both continuations; every control pays
/// first (coins and level id), closes the screen and then runs its continuation.
class LevelSuccessView : public ViewBase {
public:
    static constexpr int LevelReward = 200;
    static constexpr const char* ClaimPlacement = "claim_button";

    /// Continuations, set by the level manager right after opening.
    std::function<void()> _claimButtonClicked;
    std::function<void()> _noThanksButtonClicked;

    void Installer(GameView* gameView, Game::User::UserDataManager* userDataManager,
                   Models::UserCoinPanel* userCoinPanel);
    void Inject(Engine::Di::Container& container) override;

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    void ClaimButtonClicked(std::function<void()> action) { _claimButtonClicked = std::move(action); }
    void NoThanksButtonClicked(std::function<void()> action) { _noThanksButtonClicked = std::move(action); }

    /// The plain continue of the next and no-thanks buttons.
    void ContinueWithoutAdvert();
    /// The claim button: a rewarded advert for double coins.
    void Claim();

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Game::User::UserDataManager* _userDataManager = nullptr;
    Models::UserCoinPanel* _userCoinPanel = nullptr;
    Engine::UI::Button* _claimButton = nullptr;
    Engine::UI::Button* _nextButton = nullptr;
    Engine::UI::Button* _noThanksButton = nullptr;
    Engine::UI::Text* _levelIdText = nullptr;
    Engine::UI::Text* _earningValueText = nullptr;
    Engine::Node* _title = nullptr;
    Engine::Node* _earningPanel = nullptr;
    Engine::Node* _ab1Panel = nullptr;
    Engine::Sequence _animSeq;
};

}  // namespace Game::UI::Views
