// ChestView.h -- the chest room's popup: one more chest for an advert, or leave.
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

namespace Game::UI::Models {
class UserCoinPanel;
}

namespace Game::UI::Views {

/// View type ChestView. Open honours `delay` only: every action of both buttons is removed (the
/// opening chest adds fresh ones right after), the title, earning panel and advert button pop in at 0,
/// EarningDelay and ButtonDelay after `delay`, and the no-thanks text fades in over NoThanksFade after
/// NoThanksWait, when the no-thanks button becomes usable; the coin counter shows on the popup, with the
/// chests' coins counted in. Close hides the popup at once.
class ChestView : public ViewBase {
public:
    static constexpr float EarningDelay = 0.1f;
    static constexpr float ButtonDelay = 0.2f;
    static constexpr float NoThanksWait = 3.0f;
    static constexpr float NoThanksFade = 0.2f;

    Engine::UI::Button* RewardedButton = nullptr;
    Engine::UI::Button* NoThanksButton = nullptr;
    /// Chests opened in this visit; 0 with every load of the chest room.
    int OpenedChestCount = 0;

    void Installer(GameView* gameView, Models::UserCoinPanel* userCoinPanel);
    void Inject(Engine::Di::Container& container) override;

    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    /// The advert button opens the next chest through a rewarded advert.
    ButtonRole RoleOfButton(std::string_view element) const override;

    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    Models::UserCoinPanel* _userCoinPanel = nullptr;
    Engine::Node* _title = nullptr;
    Engine::Node* _earningPanel = nullptr;
    Engine::Sequence _sequence;
};

}  // namespace Game::UI::Views
