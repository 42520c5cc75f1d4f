// NewShopItem.h -- the controls under one market stand: pay coins or watch an advert.
#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace Engine::UI {
class Button;
}

namespace Game::UI::Models {

/// Exactly one of the two buttons shows once Initialize has run; the cash button's first text child
/// carries the price.
class NewShopItem : public Engine::Component {
public:
    Engine::UI::Button* RewardedButton = nullptr;
    Engine::UI::Button* CashButton = nullptr;

    /// Removes every click handler of both buttons.
    void ResetButtons();
    /// Shows the advert button when `isRewarded`, else the cash button with `price` written in it, and
    /// adds `callback` as a click handler of the shown one (added: earlier handlers stay unless reset).
    void Initialize(bool isRewarded, int price, std::function<void()> callback);
    /// The price last written; -1 for an advert item.
    int ShownPrice() const { return _price; }
    bool IsRewarded() const { return _rewarded; }

    /// "RewardedButton", "CashButton".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    int _price = -1;
    bool _rewarded = false;
};

}  // namespace Game::UI::Models
