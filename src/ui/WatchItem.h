// WatchItem.h -- one slot of the watch shop: the watch's picture and a coin or an advert face.
#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
class Image;
class Text;
}  // namespace Engine::UI

namespace Game::UI::Models {

/// Filled by the shop through RewardedButtonClicked or BuyButtonClicked; Disable only clears IsActive
/// (what the slot shows stays until the shop fills it again or hides it).
class WatchItem : public Engine::Component {
public:
    bool IsActive = false;

    void SetPrice(int price);
    void SetWatchIcon(const std::string& sprite);
    /// The advert face, `action` as the button's only action.
    void RewardedButtonClicked(std::function<void()> action);
    /// The coin face, `action` as the button's only action.
    void BuyButtonClicked(std::function<void()> action);
    void Disable() { IsActive = false; }

    Engine::UI::Button* GetButton() const { return _button; }
    /// Whether the slot was last filled with the advert face.
    bool ShowsAdvert() const { return _rewarded; }

    /// "_button", "_watchIcon", "_rewardedButton", "_cashButton", "_priceText".
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void Fill(bool rewarded, std::function<void()> action);

    Engine::UI::Button* _button = nullptr;
    Engine::UI::Image* _watchIcon = nullptr;
    Engine::Node* _rewardedButton = nullptr;
    Engine::Node* _cashButton = nullptr;
    Engine::UI::Text* _priceText = nullptr;
    bool _rewarded = false;
};

}  // namespace Game::UI::Models
