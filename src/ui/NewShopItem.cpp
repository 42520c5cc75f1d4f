// NewShopItem.cpp -- a market stand's buttons, face and price.
#include "ui/NewShopItem.h"

#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Game::UI::Models {

// Sets up a market stand's two buttons: ResetButtons drops their click handlers, and Initialize
// shows one button, hooks the callback to it and writes the price on the cash button. A stand that
// is set up again needs ResetButtons first, or one click runs the old callback as well as the new
// one.
void NewShopItem::ResetButtons() {
    if (RewardedButton) RewardedButton->OnClick.RemoveAllListeners();
    if (CashButton) CashButton->OnClick.RemoveAllListeners();
}

void NewShopItem::Initialize(bool isRewarded, int price, std::function<void()> callback) {
    _rewarded = isRewarded;
    _price = isRewarded ? -1 : price;
    GetNode().SetActive(true);
    if (RewardedButton) RewardedButton->GetNode().SetActive(isRewarded);
    if (CashButton) CashButton->GetNode().SetActive(!isRewarded);
    Engine::UI::Button* shown = isRewarded ? RewardedButton : CashButton;
    // Without the button to show, the callback is dropped, but the price and the flag are already
    // recorded.
    if (shown) shown->OnClick.AddListener(std::move(callback), this);
    if (isRewarded || !CashButton) return;
    if (auto* text = CashButton->GetNode().GetComponentInChildren<Engine::UI::Text>(true))
        text->SetText(std::to_string(price));
}

void NewShopItem::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "RewardedButton", RewardedButton);
    Engine::Fields::Reference(visitor, "CashButton", CashButton);
}

}  // namespace Game::UI::Models
