// WatchItem.cpp -- a watch slot's faces, price, picture and its one action.
#include "ui/WatchItem.h"

#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::UI::Models {

// Fills one watch slot: price and picture are set separately, while both face functions go through
// Fill, which switches the face and replaces the click action. One button serves both faces, so
// the action given last is the one that runs. References left unset in the layout are skipped.
void WatchItem::SetPrice(int price) {
    if (_priceText) _priceText->SetText(std::to_string(price));
}

void WatchItem::SetWatchIcon(const std::string& sprite) {
    if (_watchIcon) _watchIcon->SetSprite(sprite);
}

void WatchItem::RewardedButtonClicked(std::function<void()> action) { Fill(true, std::move(action)); }

void WatchItem::BuyButtonClicked(std::function<void()> action) { Fill(false, std::move(action)); }

void WatchItem::Fill(bool rewarded, std::function<void()> action) {
    IsActive = true;
    _rewarded = rewarded;
    GetNode().SetActive(true);
    if (_cashButton) _cashButton->SetActive(!rewarded);
    if (_rewardedButton) _rewardedButton->SetActive(rewarded);
    // Without a button the slot still shows its face and counts as active, but the action is
    // dropped.
    if (!_button) return;
    // A slot is refilled many times; without this, one click would also run the actions of earlier
    // fills.
    _button->OnClick.RemoveAllListeners();
    _button->OnClick.AddListener(std::move(action), this);
}

void WatchItem::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_button", _button);
    Engine::Fields::Reference(visitor, "_watchIcon", _watchIcon);
    Engine::Fields::Reference(visitor, "_rewardedButton", _rewardedButton);
    Engine::Fields::Reference(visitor, "_cashButton", _cashButton);
    Engine::Fields::Reference(visitor, "_priceText", _priceText);
}

}  // namespace Game::UI::Models
