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
class CoinFlight;
class UserCoinPanel;
}  // namespace Game::UI::Models

namespace Game::UI::Views {

/// View type LevelSuccess. The level manager opens it and sets both continuations. Every control
/// (here and on the multiplier panel in `_ab1Panel`) pays the coins and adds one to the level id once
/// per opening: whichever pays first wins, later presses change nothing.
///
/// Open (ts = time scale, after `delay`): the coin counter moves under the screen and shows, the
/// title pops in at 0, the earning panel at 0.2·ts, the
/// claim and next buttons at 0.35·ts (each over 0.2·ts, OutBack), the no-thanks text fades in over
/// 0.3·ts after 3·ts; then the no-thanks button is enabled and `onComplete` runs. The multiplier panel
/// in `_ab1Panel` starts when the opening is set up.
/// Close: the same elements shrink in the same order (OutBack), the no-thanks button over 0.2 after
/// 3·ts; then the screen hides and `onComplete` runs. With ts = 0 only the no-thanks shrink takes time.
/// A payout hands the counter to `_coinFlight` (optional, set in the layout), which keeps it on screen
/// after the screen has gone and flies coins into it while it counts.
class LevelSuccessView : public ViewBase {
public:
    static constexpr int LevelReward = 200;
    static constexpr int ClaimReward = 400;
    static constexpr const char* ClaimPlacement = "claim_button";
    /// Levels up to this id show the next button instead of claim and no-thanks, for "next_button_v0" group 2.
    static constexpr int NextButtonLastLevel = 3;
    static constexpr float EarningDelay = 0.2f;
    static constexpr float ButtonsDelay = 0.35f;
    static constexpr float NoThanksFade = 0.3f;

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

    /// The plain continue of the next and no-thanks buttons: close at once, continue, +1 level, +200 coins.
    void ContinueWithoutAdvert();
    /// The claim button: a rewarded advert; when it pays, close, continue, +400 coins, +1 level.
    void Claim();

    /// Takes this opening's payout: true for the first caller, false once a control has paid.
    bool TakePayout();
    /// Whether a control has paid during this opening (no advert is offered after that).
    bool IsPaid() const { return _paid; }
    /// Adds `coins` to the player's money and one to the level id; the coins fly into the counter.
    void Pay(int coins);
    /// Runs a continuation if it is set; a continuation that replaces itself while running is safe.
    static void RunContinuation(const std::function<void()>& continuation);

    /// The claim pays through an advert; next and no-thanks pay the plain reward.
    ButtonRole RoleOfButton(std::string_view element) const override {
        return element == "_claimButton" ? ButtonRole::Advert : ButtonRole::Plain;
    }

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void ShowLevelId();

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
    Models::CoinFlight* _coinFlight = nullptr;
    Engine::Sequence _animSeq;
    bool _controlsWired = false;
    bool _paid = false;
};

}  // namespace Game::UI::Views
