// MarketController.h -- the shop at the end of a market level: three rows of stands, buy or unlock, back.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Node;
class VirtualCamera;
}  // namespace Engine
namespace Game::Managers {
class LevelManager;
}
namespace Game::Models {
class ArrowSkinController;
class GloveSkinController;
struct ArrowData;
struct GloveData;
}  // namespace Game::Models
namespace Game::Models::Shop {
struct WatchData;
}
namespace Game::User {
class UserDataManager;
}
namespace Game::UI {
class GameView;
}
namespace Game::UI::Models {
class NewShopItem;
class UserCoinPanel;
}  // namespace Game::UI::Models
namespace Game::UI::Views {
class NewShopView;
class ShopView;
}  // namespace Game::UI::Views

namespace Game::Controllers {

/// What one stand offers now, for automation and tests.
struct MarketStand {
    const char* Row = "";
    int Slot = 0;
    std::string Id;
    int Price = 0;
    bool IsRewarded = false;
};

/// On a market level's object. At its first frame it binds itself into the play scene's container
/// (which tells the level manager the level is a market level), wires the panel's back button (close,
/// then the level completes) and fills the three rows; OpenMarket, when the player has walked the
/// market path, shows the coins and the panel, turns the shop camera on (priority ShopCameraPriority)
/// and fills the watch row again. Only items not owned are displayed; each stand sells once per visit.
/// A bought item is owned and worn at once and saved; the hand and hooks show it from the next scene.
class MarketController : public Engine::Component {
public:
    static constexpr int ShopCameraPriority = 15;
    static constexpr const char* AdvertPlacement = "new_shop";
    /// The scale of a display copy of an arrow head on its stand.
    static constexpr float ArrowDisplayScale = 2;
    /// The child of a stand that holds the copy of its item.
    static constexpr const char* DisplayName = "Display";

    void OpenMarket();
    void InitializeWatchUI();
    void InitializeGloveUI();
    void InitializeArrowUI();
    /// The new-item popup with the item's picture, when the layout has one; else only its log line.
    void OpenNewItemUnlockPopup(const std::string& sprite);

    /// The stands that offer something now, row by row (watch, glove, arrow), left to right.
    std::vector<MarketStand> DisplayedItems() const;
    bool IsOpen() const { return _open; }
    /// The level data, for the level validator.
    const std::vector<Engine::Node*>& WatchPoints() const { return _watchPoints; }
    const std::vector<Engine::Node*>& GlovePoints() const { return _glovePoints; }
    const std::vector<Engine::Node*>& ArrowPoints() const { return _arrowPoints; }
    const Engine::VirtualCamera* ShopCamera() const { return _virtualCamera; }

    /// "_virtualCamera", "_watchPoints", "_glovePoints", "_arrowPoints", "_watchDisplayScale".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    void BuyWatch(Models::Shop::WatchData* watch, size_t slot);
    void UnlockWatch(Models::Shop::WatchData* watch, size_t slot);
    void BuyGlove(size_t gloveIndex, size_t slot);
    void UnlockGlove(size_t gloveIndex, size_t slot);
    void UnlockArrow(size_t arrowIndex, size_t slot);
    void WatchAcquired(Models::Shop::WatchData* watch, size_t slot);
    void GloveAcquired(size_t gloveIndex, size_t slot);
    /// Replaces the display copy under `point` by a copy of `model` (scaled), or just clears it.
    static Engine::Node* ShowCopy(Engine::Node& point, Engine::Node* model, float scale);
    UI::Models::NewShopItem* Item(const std::vector<UI::Models::NewShopItem*>* items, size_t slot) const;

    Engine::VirtualCamera* _virtualCamera = nullptr;
    std::vector<Engine::Node*> _watchPoints;
    std::vector<Engine::Node*> _glovePoints;
    std::vector<Engine::Node*> _arrowPoints;
    float _watchDisplayScale = 5;

    Managers::LevelManager* _levelManager = nullptr;
    User::UserDataManager* _userDataManager = nullptr;
    UI::Models::UserCoinPanel* _userCoinPanel = nullptr;
    Models::GloveSkinController* _gloveSkinController = nullptr;
    Models::ArrowSkinController* _arrowSkinController = nullptr;
    UI::GameView* _gameView = nullptr;
    UI::Views::ShopView* _shopView = nullptr;
    UI::Views::NewShopView* _newShopView = nullptr;
    std::vector<Models::Shop::WatchData>* _watchDatas = nullptr;

    /// What each stand shows now: a watch, a glove index or an arrow index (none: null / npos).
    Models::Shop::WatchData* _watchShown[3] = {nullptr, nullptr, nullptr};
    size_t _gloveShown[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    size_t _arrowShown[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
    bool _open = false;
    bool _bound = false;
};

}  // namespace Game::Controllers
