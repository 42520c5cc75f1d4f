// MarketController.cpp -- the market's rows of stands, their purchases and unlocks, and its opening.
#include "market/MarketController.h"

#include <algorithm>
#include <optional>

#include "engine/camera/VirtualCamera.h"
#include "engine/di/Container.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeCloner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "hook/ArrowSkinController.h"
#include "hook/GloveSkinController.h"
#include "levels/LevelManager.h"
#include "publisher/AdManager.h"
#include "startup/BNUtils.h"
#include "startup/GameInstaller.h"
#include "startup/UserDataManager.h"
#include "ui/GameView.h"
#include "ui/NewItemUnlockView.h"
#include "ui/NewShopItem.h"
#include "ui/NewShopView.h"
#include "ui/ShopView.h"
#include "ui/UserCoinPanel.h"

namespace Game::Controllers {

namespace {

using Models::Shop::WatchData;

// Fills three rows of three shop stands with items the player does not own, and sells or unlocks
// them. Start looks up the other parts of the game and fills the rows; each row's Initialize
// method gives a stand's button an action that carries the item and the slot. A purchase or a
// watched advert then writes ownership to the player's data, saves, empties the stand and opens
// the popup. The three shown arrays record what each stand offers; advert callbacks check them
// before granting, and DisplayedItems reports from them.
template <class T>
bool Contains(const std::optional<std::vector<T>>& list, const T& value) {
    return list && std::find(list->begin(), list->end(), value) != list->end();
}

// A missing list counts as nothing owned, so the first item of a kind creates it.
template <class T>
void AddOwned(std::optional<std::vector<T>>& list, const T& value) {
    if (!list) list.emplace();
    // Owned once: a second unlock of the same item never lengthens the list.
    if (!Contains(list, value)) list->push_back(value);
}

// Gives null when there is no container, so Start can ask for everything in a row and test the
// results afterwards.
template <class T>
T* Resolve(Engine::Di::Container* container) {
    return container ? container->TryResolve<T>() : nullptr;
}

// Takes null because a level may have fewer stands, or a layout fewer buttons, than the three
// slots a row walks through.
void SetActive(Engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

void MarketController::Start() {
    Engine::Di::Container* container = Installers::GameInstaller::MainContainer;
    // The flag keeps the result of the binding, so another run of Start does not bind a second
    // time after a success.
    if (container && !_bound) _bound = container->BindInstance<MarketController>(this);
    _levelManager = Resolve<Managers::LevelManager>(container);
    _userDataManager = Resolve<User::UserDataManager>(container);
    _userCoinPanel = Resolve<UI::Models::UserCoinPanel>(container);
    _gloveSkinController = Resolve<Models::GloveSkinController>(container);
    _arrowSkinController = Resolve<Models::ArrowSkinController>(container);
    _gameView = Resolve<UI::GameView>(container);
    // Both views come through the game view; without it they stay null and the check below ends
    // the setup.
    if (_gameView) {
        _shopView = _gameView->GetView<UI::Views::ShopView>(UI::ViewType::Shop);
        _newShopView = _gameView->GetView<UI::Views::NewShopView>(UI::ViewType::NewShop);
    }
    // Points into the shop view's own list, not a copy. The stands and their actions keep pointers
    // to its elements, so the list must not grow or be reordered while any of them is in use.
    _watchDatas = _shopView ? &_shopView->GetWatchDatas() : nullptr;
    // Leaving here means the back button is not wired and no row is filled.
    if (!_newShopView || !_userDataManager) {
        Helpers::BNUtils::Log(*this, "The market needs the NewShop view and the player's data", this);
        return;
    }

    // The button's listener holds only a weak reference, so a tap that comes after the market is
    // gone finds null and does nothing.
    const Engine::Weak<MarketController> self(this);
    if (_newShopView->BackButton)
        _newShopView->BackButton->OnClick.AddListener(
            [self] {
                MarketController* market = self.Get();
                if (!market) return;
                market->_open = false;
                market->_newShopView->Close(0, 1, nullptr);
                if (market->_levelManager) market->_levelManager->LevelCompleted();
            },
            this);
    InitializeWatchUI();
    InitializeArrowUI();
    InitializeGloveUI();
}

// Does nothing without the panel. The coin panel, the game view and the camera are each optional
// and simply skipped when absent.
void MarketController::OpenMarket() {
    if (!_newShopView) return;
    _open = true;
    if (_userCoinPanel) _userCoinPanel->ShowUnder(_newShopView->GetNode());
    if (_gameView) {
        _gameView->ClosePanel(UI::ViewType::KeyView, 0, 1, nullptr);
        // The shop takes the whole screen: the in-game display (health, wave row) goes with the fight.
        for (size_t i = 0; i < _gameView->ViewCount(); ++i) {
            UI::Views::ViewBase* view = _gameView->ViewAt(i);
            const bool inGame =
                view && (view->ViewType == UI::ViewType::InGame || view->ViewType == UI::ViewType::InGame_AB);
            if (inGame && view->IsOpen) view->Close(0, 1, nullptr);
        }
    }
    if (_virtualCamera) _virtualCamera->SetPriority(ShopCameraPriority);
    _newShopView->Open(0, 1, nullptr);
    // Chooses the watches again from what is owned at this moment; the glove and arrow rows keep
    // what Start gave them.
    InitializeWatchUI();
    // The coin panel went under the panel before it opened; bring it to the front of the panel.
    if (_userCoinPanel) _userCoinPanel->ShowUnder(_newShopView->GetNode());
}

// Null covers a missing list, a slot past its end and an empty entry alike: with two buttons in
// the layout, slot 2 gives null and the caller skips the button.
UI::Models::NewShopItem* MarketController::Item(const std::vector<UI::Models::NewShopItem*>* items, size_t slot) const {
    return items && slot < items->size() ? (*items)[slot] : nullptr;
}

// Switches off every child of the stand first, so a null model or a failed clone leaves it empty.
// The arrow row passes null for just that purpose.
Engine::Node* MarketController::ShowCopy(Engine::Node& point, Engine::Node* model, float scale) {
    for (size_t i = 0; i < point.ChildCount(); ++i) point.Child(i)->SetActive(false);
    if (!model) return nullptr;
    std::string error;
    std::unique_ptr<Engine::Node> copy = Engine::NodeCloner::Clone(*model, error);
    if (!copy) return nullptr;
    copy->SetName(DisplayName);
    // Switched on explicitly, so the copy does not depend on whether the model itself is kept
    // inactive.
    copy->SetActive(true);
    // The stand takes ownership of the copy here; the returned pointer is only a view of it.
    Engine::Node* placed = point.AddChild(std::move(copy));
    // Replaces the pose the model was authored with, so each copy sits at the stand's origin,
    // unrotated and evenly scaled.
    placed->SetLocalPosition({0, 0, 0});
    placed->SetLocalEulerAngles({0, 0, 0});
    placed->SetLocalScale({scale, scale, scale});
    return placed;
}

// Can run again at any time, and does so when the market opens: flags, buttons and stands are all
// set afresh from the owned list.
void MarketController::InitializeWatchUI() {
    if (!_newShopView || !_userDataManager || !_watchDatas) return;
    const User::UserData& data = _userDataManager->UserData();
    // Without this reset, watches chosen by an earlier run would still be marked and pick would
    // pass over them.
    for (WatchData& watch : *_watchDatas) watch.IsDisplaying = false;
    // Returns the first unowned watch of the wanted kind in list order, and marks it so that the
    // next call cannot give the same one.
    const auto pick = [&](bool rewarded) -> WatchData* {
        for (WatchData& watch : *_watchDatas)
            if (!watch.IsDisplaying && watch.IsRewarded == rewarded && !Contains(data.OwnedWatchIds, watch.Id)) {
                watch.IsDisplaying = true;
                return &watch;
            }
        return nullptr;
    };
    // The braces guarantee left-to-right order, so slots 0 and 1 take the first two priced watches
    // and slot 2 an advert watch. With priced A, B, C and no advert watch left, the row is A, B,
    // C; with only priced A and advert R, it is A, empty, R.
    WatchData* chosen[3] = {pick(false), pick(false), pick(true)};
    if (!chosen[2]) chosen[2] = pick(false);

    const auto& items = _newShopView->WatchItemButtons;
    // Runs over the whole button list, including any buttons beyond the three slots, so no action
    // from an earlier fill remains.
    for (UI::Models::NewShopItem* item : items)
        if (item) item->ResetButtons();
    for (size_t i = 0; i < 3; ++i) {
        _watchShown[i] = chosen[i];
        Engine::Node* point = i < _watchPoints.size() ? _watchPoints[i] : nullptr;
        UI::Models::NewShopItem* item = Item(&items, i);
        WatchData* watch = chosen[i];
        if (!watch) {
            SetActive(item ? &item->GetNode() : nullptr, false);
            SetActive(point, false);
            continue;
        }
        if (point) {
            // WatchAcquired switches the stand off, so a refill has to switch it on again.
            point->SetActive(true);
            ShowCopy(*point, watch->WatchObject.Get(), _watchDisplayScale);
        }
        // A stand without a button still shows its watch; it just cannot be bought.
        if (!item) continue;
        // An advert watch is passed with price 0. The action keeps the slot as well as the watch,
        // because acquiring it must clear that same stand.
        if (watch->IsRewarded) item->Initialize(true, 0, [this, watch, i] { UnlockWatch(watch, i); });
        else item->Initialize(false, watch->Price, [this, watch, i] { BuyWatch(watch, i); });
    }
}

// Too few coins ends the purchase without any change. An exact amount is enough: 300 coins buy a
// watch priced 300 and leave 0.
void MarketController::BuyWatch(WatchData* watch, size_t slot) {
    User::UserData& data = _userDataManager->UserData();
    if (data.Money < watch->Price) return;
    // Ownership is written before the coins change, so the save that SetMoney makes already holds
    // the new watch.
    AddOwned(data.OwnedWatchIds, watch->Id);
    data.CurrentWatch = watch->Id;
    const int before = data.Money;
    _userDataManager->SetMoney(data.Money - watch->Price);
    // A free watch changes no coins, and SetMoney then saves nothing: the purchase is saved all the same.
    if (data.Money == before) _userDataManager->Save();
    WatchAcquired(watch, slot);
}

// Without an advert ready nothing happens; otherwise the watch is granted only in the callback,
// once the advert reports a reward.
void MarketController::UnlockWatch(WatchData* watch, size_t slot) {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (!ads.IsRewardedAdAvailable()) return;
    const Engine::Weak<MarketController> self(this);
    ads.ShowRewardedAd(AdvertPlacement, [self, watch, slot](bool rewarded) {
        MarketController* market = self.Get();
        // The stand may have changed while the advert ran. Unless it still shows this watch,
        // nothing is granted, so a repeated callback finds the slot emptied and stops.
        if (!rewarded || !market || market->_watchShown[slot] != watch) return;
        User::UserData& data = market->_userDataManager->UserData();
        AddOwned(data.OwnedWatchIds, watch->Id);
        data.CurrentWatch = watch->Id;
        market->_userDataManager->Save();
        market->WatchAcquired(watch, slot);
    });
}

// Shared by purchase and advert, after the watch is owned and saved. The stand stays empty until
// InitializeWatchUI fills the row again.
void MarketController::WatchAcquired(WatchData* watch, size_t slot) {
    _watchShown[slot] = nullptr;
    SetActive(slot < _watchPoints.size() ? _watchPoints[slot] : nullptr, false);
    if (UI::Models::NewShopItem* item = Item(&_newShopView->WatchItemButtons, slot)) {
        item->ResetButtons();
        item->GetNode().SetActive(false);
    }
    OpenNewItemUnlockPopup(watch->Sprite);
}

// Follows the watch row's rule of two priced and one advert item, but keeps indices into the glove
// list instead of pointers, with SIZE_MAX for an empty stand.
void MarketController::InitializeGloveUI() {
    if (!_newShopView || !_userDataManager || !_gloveSkinController) return;
    const User::UserData& data = _userDataManager->UserData();
    const auto& gloves = _gloveSkinController->GetGloveData();
    std::vector<size_t> candidates;
    for (size_t g = 0; g < gloves.size(); ++g)
        if (!Contains(data.OwnedGloveIds, gloves[g].Id)) candidates.push_back(g);
    // Takes the first match out of the candidates, so no glove can appear on two stands.
    const auto take = [&](bool rewarded) -> size_t {
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if (gloves[*it].IsRewarded == rewarded) {
                const size_t chosen = *it;
                candidates.erase(it);
                return chosen;
            }
        return SIZE_MAX;
    };
    // With unowned gloves 0 priced, 1 advert, 2 priced and 3 priced, the row is 0, 2, 1. If glove
    // 1 were priced too, the fallback below would give 0, 1, 2.
    size_t chosen[3] = {take(false), take(false), take(true)};
    if (chosen[2] == SIZE_MAX) chosen[2] = take(false);

    const auto& items = _newShopView->GloveItemButtons;
    for (UI::Models::NewShopItem* item : items)
        if (item) item->ResetButtons();
    for (size_t k = 0; k < 3; ++k) {
        _gloveShown[k] = chosen[k];
        Engine::Node* point = k < _glovePoints.size() ? _glovePoints[k] : nullptr;
        UI::Models::NewShopItem* item = Item(&items, k);
        const bool filled = chosen[k] != SIZE_MAX;
        SetActive(point, filled);
        if (!filled) {
            SetActive(item ? &item->GetNode() : nullptr, false);
            continue;
        }
        const Models::GloveData& glove = gloves[chosen[k]];
        if (point) {
            // Gloves are not cloned: the stand has its own meshes, which are painted with the
            // chosen glove's look. They are enabled first because GloveAcquired turns them off.
            std::vector<Engine::MeshRenderer*> parts;
            point->GetComponentsInChildren<Engine::MeshRenderer>(parts, true);
            for (Engine::MeshRenderer* part : parts) {
                part->SetEnabled(true);
                Models::GloveSkinController::Paint(*part, glove, false);
            }
        }
        if (!item) continue;
        const size_t index = chosen[k];
        if (glove.IsRewarded) item->Initialize(true, 0, [this, index, k] { UnlockGlove(index, k); });
        else item->Initialize(false, glove.Price, [this, index, k] { BuyGlove(index, k); });
    }
}

// The slot check makes an action left over from an earlier fill do nothing once the stand shows
// another glove or none.
void MarketController::BuyGlove(size_t gloveIndex, size_t slot) {
    if (!_gloveSkinController || _gloveShown[slot] != gloveIndex) return;
    const Models::GloveData& glove = _gloveSkinController->GetGloveData()[gloveIndex];
    User::UserData& data = _userDataManager->UserData();
    if (data.Money < glove.Price) return;
    _userDataManager->SetMoney(data.Money - glove.Price);
    AddOwned(data.OwnedGloveIds, glove.Id);
    data.CurrentGlove = glove.Id;
    // Here the coins go first, so a save made by SetMoney does not yet hold the glove; this one
    // stores the ownership and the worn glove.
    _userDataManager->Save();
    GloveAcquired(gloveIndex, slot);
}

void MarketController::UnlockGlove(size_t gloveIndex, size_t slot) {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (!ads.IsRewardedAdAvailable()) return;
    const Engine::Weak<MarketController> self(this);
    ads.ShowRewardedAd(AdvertPlacement, [self, gloveIndex, slot](bool rewarded) {
        MarketController* market = self.Get();
        // Also checks the skin controller, since the glove data is read from it only now, after
        // the advert.
        if (!rewarded || !market || !market->_gloveSkinController || market->_gloveShown[slot] != gloveIndex) return;
        const Models::GloveData& glove = market->_gloveSkinController->GetGloveData()[gloveIndex];
        User::UserData& data = market->_userDataManager->UserData();
        AddOwned(data.OwnedGloveIds, glove.Id);
        data.CurrentGlove = glove.Id;
        market->_userDataManager->Save();
        market->GloveAcquired(gloveIndex, slot);
    });
}

// Empties the stand by disabling its meshes and leaves the node itself active; InitializeGloveUI
// enables them again.
void MarketController::GloveAcquired(size_t gloveIndex, size_t slot) {
    _gloveShown[slot] = SIZE_MAX;
    if (UI::Models::NewShopItem* item = Item(&_newShopView->GloveItemButtons, slot)) {
        item->ResetButtons();
        item->GetNode().SetActive(false);
    }
    if (Engine::Node* point = slot < _glovePoints.size() ? _glovePoints[slot] : nullptr) {
        std::vector<Engine::MeshRenderer*> parts;
        point->GetComponentsInChildren<Engine::MeshRenderer>(parts, true);
        for (Engine::MeshRenderer* part : parts) part->SetEnabled(false);
    }
    OpenNewItemUnlockPopup(_gloveSkinController->GetGloveData()[gloveIndex].Render);
}

// Every arrow is offered for an advert, so there is no choice by kind: the stands take the first
// three unowned arrows in list order.
void MarketController::InitializeArrowUI() {
    if (!_newShopView || !_userDataManager || !_arrowSkinController) return;
    const User::UserData& data = _userDataManager->UserData();
    const auto& arrows = _arrowSkinController->ArrowDatas;
    std::vector<size_t> candidates;
    for (size_t a = 0; a < arrows.size(); ++a)
        if (!Contains(data.OwnedArrowIds, arrows[a].Id)) candidates.push_back(a);
    const auto& items = _newShopView->ArrowItemButtons;
    // Rebuilt from scratch each time: a stand keeps exactly one unlock action, so a tap never runs an
    // advert or an unlock twice.
    for (UI::Models::NewShopItem* item : items)
        if (item) item->ResetButtons();
    for (size_t k = 0; k < 3; ++k) {
        // With five arrows of which 0 and 2 are owned, the candidates are 1, 3, 4 and fill the
        // three stands. With four arrows they are 1 and 3, and the last stand is empty.
        const size_t index = k < candidates.size() ? candidates[k] : SIZE_MAX;
        _arrowShown[k] = index;
        Engine::Node* point = k < _arrowPoints.size() ? _arrowPoints[k] : nullptr;
        UI::Models::NewShopItem* item = Item(&items, k);
        if (index == SIZE_MAX) {
            if (point) ShowCopy(*point, nullptr, 0);
            SetActive(item ? &item->GetNode() : nullptr, false);
            continue;
        }
        if (point) ShowCopy(*point, arrows[index].Object.Get(), ArrowDisplayScale);
        if (item) item->Initialize(true, 0, [this, index, k] { UnlockArrow(index, k); });
    }
}

// The only way to get an arrow, so the callback both grants it and empties the stand, with no
// separate method for the second half.
void MarketController::UnlockArrow(size_t arrowIndex, size_t slot) {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (!ads.IsRewardedAdAvailable()) return;
    const Engine::Weak<MarketController> self(this);
    ads.ShowRewardedAd(AdvertPlacement, [self, arrowIndex, slot](bool rewarded) {
        MarketController* market = self.Get();
        if (!rewarded || !market || !market->_arrowSkinController || market->_arrowShown[slot] != arrowIndex) return;
        const Models::ArrowData& arrow = market->_arrowSkinController->ArrowDatas[arrowIndex];
        User::UserData& data = market->_userDataManager->UserData();
        AddOwned(data.OwnedArrowIds, arrow.Id);
        data.CurrentArrow = arrow.Id;
        market->_userDataManager->Save();
        const std::string sprite = arrow.Sprite;
        // Marks the stand empty, so DisplayedItems stops listing it and a second callback for the
        // same arrow fails the check above.
        market->_arrowShown[slot] = SIZE_MAX;
        if (UI::Models::NewShopItem* item = market->Item(&market->_newShopView->ArrowItemButtons, slot)) {
            item->ResetButtons();
            item->GetNode().SetActive(false);
        }
        if (Engine::Node* point = slot < market->_arrowPoints.size() ? market->_arrowPoints[slot] : nullptr)
            ShowCopy(*point, nullptr, 0);
        market->OpenNewItemUnlockPopup(sprite);
    });
}

// The log line is written even when the layout has no such view. If the typed popup cannot be had,
// the panel opens the general way, without the picture.
void MarketController::OpenNewItemUnlockPopup(const std::string& sprite) {
    Helpers::BNUtils::Log(*this, "New item unlocked: " + sprite, this);
    if (!_gameView || !_gameView->RequireView(UI::ViewType::NewItemUnlock)) return;
    if (auto* popup = _gameView->GetView<UI::Views::NewItemUnlockView>(UI::ViewType::NewItemUnlock))
        popup->Open(sprite);
    else
        _gameView->ShowPanel(UI::ViewType::NewItemUnlock, 0, 1, nullptr);
}

// Empty stands are left out, so a position in the result is not a slot: once watch 0 is sold, the
// first entry may carry slot 1. Advert items report price 0, as their buttons were given.
std::vector<MarketStand> MarketController::DisplayedItems() const {
    std::vector<MarketStand> stands;
    for (int i = 0; i < 3; ++i)
        if (const WatchData* watch = _watchShown[i])
            stands.push_back(
                {"watch", i, std::to_string(watch->Id), watch->IsRewarded ? 0 : watch->Price, watch->IsRewarded});
    // The shown indices mean something only together with the controller's list, so without the
    // controller the row is left out.
    if (_gloveSkinController)
        for (int k = 0; k < 3; ++k)
            if (_gloveShown[k] != SIZE_MAX) {
                const Models::GloveData& glove = _gloveSkinController->GetGloveData()[_gloveShown[k]];
                stands.push_back({"glove", k, glove.Id, glove.IsRewarded ? 0 : glove.Price, glove.IsRewarded});
            }
    if (_arrowSkinController)
        for (int k = 0; k < 3; ++k)
            if (_arrowShown[k] != SIZE_MAX)
                stands.push_back({"arrow", k, _arrowSkinController->ArrowDatas[_arrowShown[k]].Id, 0, true});
    return stands;
}

void MarketController::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_virtualCamera", _virtualCamera);
    Engine::Fields::ReferenceList(visitor, "_watchPoints", _watchPoints);
    Engine::Fields::ReferenceList(visitor, "_glovePoints", _glovePoints);
    Engine::Fields::ReferenceList(visitor, "_arrowPoints", _arrowPoints);
    visitor.Visit("_watchDisplayScale", _watchDisplayScale);
}

}  // namespace Game::Controllers
