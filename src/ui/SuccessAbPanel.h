// SuccessAbPanel.h -- the success screen's multiplier panel: a swinging needle and a rewarded claim.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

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
namespace Game::UI {
class GameView;
}
namespace Game::UI::Views {
class LevelSuccessView;
}

namespace Game::UI::Models {

class ClaimBar;

/// Inside the success screen's `_ab1Panel`; the screen calls Show at the end of its Open. It pays
/// through the success screen (once per opening, shared with the screen's own controls) and runs the
/// screen's continuations, but never closes the screen: the continuation takes the player away.
///   rewarded ("claim_ab_bar"): the needle stops, +200 × multiplier coins, +1 level, claim continuation;
///   lose it (enabled after LoseItDelay, growing over LoseItDuration): +200, +1 level, no-thanks continuation.
/// While the panel is active `_priceText` shows 200 × the multiplier under the needle.
class SuccessAbPanel : public Engine::Component {
public:
    static constexpr const char* RewardedPlacement = "claim_ab_bar";
    static constexpr int BaseReward = 200;
    static constexpr float BarDelay = 0.15f;
    static constexpr float RewardedDelay = 0.3f;
    static constexpr float LoseItDelay = 3.0f;
    static constexpr float LoseItDuration = 0.5f;

    void Installer(Game::User::UserDataManager* userDataManager, GameView* gameView);
    void Inject(Engine::Di::Container& container) override;

    /// Shows the panel, pops its parts in, starts the needle and (re)wires both buttons.
    void Show();
    /// Hides the panel's object.
    void Close();

    void RewardedButtonClicked();
    void LoseItButtonClicked();

    /// "_defaultEarningPanel", "_claimBar", "_rewardedButton", "_loseItButton", "_priceText".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowPrice(int multiplier);
    /// Both buttons; off once the panel has paid, since the continuation takes the player away.
    void SetButtonsEnabled(bool enabled);

    Game::User::UserDataManager* _userDataManager = nullptr;
    Views::LevelSuccessView* _levelSuccessView = nullptr;
    Engine::Node* _defaultEarningPanel = nullptr;
    ClaimBar* _claimBar = nullptr;
    Engine::UI::Button* _rewardedButton = nullptr;
    Engine::UI::Button* _loseItButton = nullptr;
    Engine::UI::Text* _priceText = nullptr;
    Engine::Sequence _sequence;
    /// The price of each multiplier 2..5, built once so the per-frame refresh allocates nothing.
    std::array<std::string, 4> _prices;
    int _shownMultiplier = 0;
};

}  // namespace Game::UI::Models
