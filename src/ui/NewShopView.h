// NewShopView.h -- the market's on-screen panel: the back button and the buttons under the nine stands.
#pragma once

#include <string>
#include <vector>

#include "ui/ViewBase.h"

namespace Engine::UI {
class Button;
}
namespace Game::UI::Models {
class NewShopItem;
}

namespace Game::UI::Views {

/// View type NewShop. The three lists match the market's display points by position, left to right.
/// Open runs the base open and shows the panel; Close runs the base close and hides it (delay, time
/// scale and onComplete are not used).
class NewShopView : public ViewBase {
public:
    Engine::UI::Button* BackButton = nullptr;
    std::vector<Models::NewShopItem*> WatchItemButtons;
    std::vector<Models::NewShopItem*> GloveItemButtons;
    std::vector<Models::NewShopItem*> ArrowItemButtons;

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    /// "<list>[i].RewardedButton" pays through an advert, the back button leaves; the rest is plain.
    ButtonRole RoleOfButton(std::string_view element) const override;
    /// Each item's buttons as "WatchItemButtons[0].CashButton", "GloveItemButtons[2].RewardedButton" …
    void VisitControls(Engine::FieldVisitor& visitor) override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    std::vector<std::string> _controlNames;
};

}  // namespace Game::UI::Views
