// ShopView.h -- the watch shop: owns the watch catalogue, puts the worn watch on the wrist, sells the rest.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "ui/ViewBase.h"
#include "ui/WatchData.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Button;
class RectTransform;
}  // namespace Engine::UI
namespace Game::Controllers {
class PlayerController;
}
namespace Game::User {
class UserDataManager;
}

namespace Game::UI::Models {
class UserCoinPanel;
class WatchItem;
}  // namespace Game::UI::Models

namespace Game::UI::Views {

/// View type Shop. Initialize (every scene start, through GameView) reads the catalogue once, builds each
/// watch's model hidden on the wrist (`_wristPath` under the player), shows the worn one and fills the
/// slots: in catalogue order, up to one slot per pass, the first watch not owned and not on display;
/// a rewarded watch ends a filling. A coin slot buys for `Price` coins; an advert slot unlocks through
/// the "watch_shop" advert. Buying neither wears the watch nor shows it: the customize screen does.
/// Open and Close ignore delay and time scale; both call onComplete when the panel's slide ends.
class ShopView : public ViewBase {
public:
    static constexpr const char* AdvertPlacement = "watch_shop";
    static constexpr float SlideDuration = 0.6f;
    /// The panel's hidden place below the screen: half the canvas's reference height.
    static constexpr float HiddenOffset = -960;

    void Installer(GameView* gameView, User::UserDataManager* userDataManager, Models::UserCoinPanel* coinPanel,
                   Controllers::PlayerController* playerController);
    void Inject(Engine::Di::Container& container) override;

    void Initialize() override;
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    /// The catalogue itself (not a copy); the market and the customize screen read it and set IsDisplaying.
    std::vector<Game::Models::Shop::WatchData>& GetWatchDatas() { return _watchDatas; }
    /// Runs once after the next close through the close button.
    void OnCloseButton(std::function<void()> action) { _onCloseButtonClick = std::move(action); }
    /// The catalogue entries not owned, in catalogue order.
    const std::vector<Game::Models::Shop::WatchData*>& NotOwned() const { return _tempWatchDatas; }
    /// The watch slot `slot` offers now, or nullptr.
    const Game::Models::Shop::WatchData* OfferIn(size_t slot) const;
    /// Replaces the catalogue (tests); models are not built.
    void SetCatalogue(std::vector<Game::Models::Shop::WatchData> watches);

    /// The slot buttons are named "_watchItems[i]._button"; advert slots pay through an advert.
    ButtonRole RoleOfButton(std::string_view element) const override;
    void VisitControls(Engine::FieldVisitor& visitor) override;
    void VisitFields(Engine::FieldVisitor& visitor) override;

private:
    void LoadCatalogue();
    void FillSlots();
    void Buy(Game::Models::Shop::WatchData* watch, Models::WatchItem* slot);
    void Unlock(Game::Models::Shop::WatchData* watch, Models::WatchItem* slot);
    /// Owned now: out of the offer, its slot free, and the slots filled again.
    void Acquired(Game::Models::Shop::WatchData* watch, Models::WatchItem* slot);
    void CloseButtonClicked();

    User::UserDataManager* _userDataManager = nullptr;
    Models::UserCoinPanel* _coinPanel = nullptr;
    Controllers::PlayerController* _playerController = nullptr;

    std::string _catalogue = "Skins/Watches";
    std::string _wristPath = "Hand/Wrist";
    Engine::UI::RectTransform* _interactionArea = nullptr;
    std::vector<Models::WatchItem*> _watchItems;
    Engine::UI::Button* _closeButton = nullptr;

    std::vector<Game::Models::Shop::WatchData> _watchDatas;
    std::vector<Game::Models::Shop::WatchData*> _tempWatchDatas;
    /// Parallel to `_watchItems`: what each slot offers (null when it offers nothing).
    std::vector<Game::Models::Shop::WatchData*> _offers;
    std::vector<std::string> _slotButtonNames;
    std::function<void()> _onCloseButtonClick;
    Engine::Tween _slide;
    bool _loaded = false;
    bool _wired = false;
};

}  // namespace Game::UI::Views
