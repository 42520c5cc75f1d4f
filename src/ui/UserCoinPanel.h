// UserCoinPanel.h -- the coin counter: shows the player's coins and counts up or down to each change.
#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine::Di {
class Container;
}
namespace Engine::UI {
class RectTransform;
class Text;
}  // namespace Engine::UI
namespace Game::User {
class UserDataManager;
}

namespace Game::UI::Models {

/// One per interface variant; the scene binds the active one. Views that show it move its object
/// under themselves when they open. When it first runs it shows the stored coins at once; each later
/// change counts from the amount shown to the stored amount over CountDuration (default easing),
/// restarting from the shown amount when a change arrives mid-count.
class UserCoinPanel : public Engine::Component {
public:
    static constexpr float CountDuration = 1.5f;

    void Installer(User::UserDataManager* userDataManager);
    void Inject(Engine::Di::Container& container) override;

    /// The amount shown now.
    int CurrentMoney() const { return _currentMoney; }
    /// The counter's coin picture, where flying coins land (`_coinIcon`, optional).
    const Engine::UI::RectTransform* CoinIcon() const { return _coinIcon; }

    /// Moves the counter under `screen` at full scale and shows it (the in-game display hides it while
    /// waves are fought). Screens call it when their opening starts, so it never appears ahead of them.
    void ShowUnder(Engine::Node& screen);

    /// The nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
    static int RoundHalfToEven(float value);

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    /// Shows `money`, and resizes the panel to the new text at once.
    void SetMoney(int money);
    void OnMoneyChanged();

    User::UserDataManager* _userDataManager = nullptr;
    Engine::UI::Text* _moneyText = nullptr;
    Engine::UI::RectTransform* _panel = nullptr;
    Engine::UI::RectTransform* _coinIcon = nullptr;
    int _currentMoney = 0;
    Engine::Tween _moneyAnimation;
    Engine::Event::Id _subscription = 0;
};

}  // namespace Game::UI::Models
