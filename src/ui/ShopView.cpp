// ShopView.cpp -- the watch catalogue, the worn watch on the wrist, and the shop's slots and purchases.
#include "ui/ShopView.h"

#include <algorithm>

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "hook/PlayerController.h"
#include "publisher/AdManager.h"
#include "startup/BNUtils.h"
#include "startup/SkinCatalogue.h"
#include "startup/UserDataManager.h"
#include "ui/GameView.h"
#include "ui/ViewAnimations.h"
#include "ui/UserCoinPanel.h"
#include "ui/WatchItem.h"

namespace Game::UI::Views {

using Game::Models::Shop::WatchData;

// Sells watches from a catalogue in a few slots and shows the worn one on the player's wrist.
// Initialize loads the catalogue, drops owned watches from the for-sale list and calls FillSlots,
// which binds each offer to Buy or Unlock; both end in Acquired, which frees the slot and fills
// the slots again. _tempWatchDatas, _offers and the click handlers hold pointers into _watchDatas,
// so that vector must not be resized or reordered while they are in use.
void ShopView::Installer(GameView* gameView, User::UserDataManager* userDataManager, Models::UserCoinPanel* coinPanel,
                         Controllers::PlayerController* playerController) {
    ViewBase::Installer(gameView);
    _userDataManager = userDataManager;
    _coinPanel = coinPanel;
    _playerController = playerController;
}

void ShopView::Inject(Engine::Di::Container& container) {
    // The chest room has no player rig to wear a watch; the catalogue is still read.
    container.InjectAllowingMissing(*this, &ShopView::Installer);
}

// Marks the catalogue as loaded, so LoadCatalogue returns at once and adds no pictures or wrist
// models to these entries. Call it before Initialize, which takes pointers into the vector
// replaced here.
void ShopView::SetCatalogue(std::vector<WatchData> watches) {
    _watchDatas = std::move(watches);
    _loaded = true;
}

void ShopView::LoadCatalogue() {
    if (_loaded) return;
    // Set before the read, so a catalogue that fails to load is logged once and not tried again at
    // the next Initialize.
    _loaded = true;
    std::string error;
    if (!Helpers::SkinCatalogue::Load(GetScene(), _catalogue, "Watches", _watchDatas, error)) {
        Helpers::BNUtils::Log(*this, "Watch catalogue could not be read: " + error, this);
        return;
    }
    // Without a player, a wrist node or a loader, the loop below still sets the pictures and only
    // skips the models.
    Engine::Node* wrist = _playerController ? _playerController->GetNode().Find(_wristPath) : nullptr;
    Engine::Di::Container* container = GetScene() ? GetScene()->GetContainer() : nullptr;
    auto* loader = container ? container->TryResolve<Engine::SceneLoader>() : nullptr;
    for (WatchData& watch : _watchDatas) {
        // A watch without a model (the "no watch" entry) has no picture either.
        watch.Sprite = watch.Model.empty() ? "" : "thumb/watch/" + std::to_string(watch.Id);
        // The picture is set before this check, so a watch with id 7 and a model gets
        // "thumb/watch/7" even when there is no wrist to hang it on.
        if (watch.Model.empty() || !wrist || !loader) continue;
        std::unique_ptr<Engine::Node> model = loader->InstantiatePrefab(watch.Model, error);
        if (!model) {
            Helpers::BNUtils::Log(*this, "Watch " + std::to_string(watch.Id) + " has no model: " + error, this);
            continue;
        }
        // Switched off before it joins the wrist, so that loading does not show every watch at
        // once; Initialize turns on the worn one.
        model->SetActive(false);
        // The wrist node takes ownership of the model, and the entry keeps a handle that is read
        // through Get and checked for null.
        watch.WatchObject = wrist->AddChild(std::move(model));
    }
}

void ShopView::Initialize() {
    ViewBase::Initialize();
    if (!_wired) {
        _wired = true;
        if (_closeButton) _closeButton->OnClick.AddListener([this] { CloseButtonClicked(); }, this);
        // Builds names such as "_watchItems[0]._button", which VisitControls gives out and
        // RoleOfButton matches. The two must use the same strings.
        for (size_t i = 0; i < _watchItems.size(); ++i)
            _slotButtonNames.push_back("_watchItems[" + std::to_string(i) + "]._button");
    }
    LoadCatalogue();

    // The for-sale list is rebuilt from the whole catalogue on every Initialize, and all models
    // are switched off before the worn one is turned on.
    _tempWatchDatas.clear();
    for (WatchData& watch : _watchDatas) {
        if (Engine::Node* object = watch.WatchObject.Get()) object->SetActive(false);
        _tempWatchDatas.push_back(&watch);
    }
    if (_userDataManager) {
        const User::UserData& data = _userDataManager->UserData();
        // The owned list is optional; when it is absent, nothing is taken off sale.
        if (data.OwnedWatchIds)
            for (int id : *data.OwnedWatchIds) {
                const auto owned = std::find_if(_tempWatchDatas.begin(), _tempWatchDatas.end(),
                                                [id](const WatchData* w) { return w->Id == id; });
                // An owned id that the catalogue lacks finds no entry and is passed over.
                if (owned != _tempWatchDatas.end()) _tempWatchDatas.erase(owned);
            }
        // A worn id the catalogue does not know shows nothing; the stored id is kept as it is.
        const auto worn = std::find_if(_watchDatas.begin(), _watchDatas.end(),
                                       [&data](const WatchData& w) { return w.Id == data.CurrentWatch; });
        if (worn != _watchDatas.end())
            if (Engine::Node* object = worn->WatchObject.Get()) object->SetActive(true);
    }
    FillSlots();
}

void ShopView::FillSlots() {
    _offers.resize(_watchItems.size(), nullptr);
    // An inactive slot may still point at its former watch, so its offer is cleared before the
    // slots are filled.
    for (size_t i = 0; i < _watchItems.size(); ++i)
        if (!_watchItems[i] || !_watchItems[i]->IsActive) _offers[i] = nullptr;
    // Each pass pairs the first inactive slot with the first watch not on display. The item has to
    // become active during its pass, or the next one would choose the same slot again.
    for (size_t pass = 0; pass < 3; ++pass) {
        const auto slot = std::find_if(_watchItems.begin(), _watchItems.end(),
                                       [](const Models::WatchItem* item) { return item && !item->IsActive; });
        if (slot == _watchItems.end()) break;
        const auto next = std::find_if(_tempWatchDatas.begin(), _tempWatchDatas.end(),
                                       [](const WatchData* w) { return !w->IsDisplaying; });
        if (next == _tempWatchDatas.end()) break;
        WatchData* watch = *next;
        Models::WatchItem* item = *slot;
        _offers[static_cast<size_t>(slot - _watchItems.begin())] = watch;
        watch->IsDisplaying = true;
        item->SetPrice(watch->Price);
        item->SetWatchIcon(watch->Sprite);
        // A rewarded watch ends the filling for this call. With three free slots and a paid, a
        // rewarded and a paid watch in that order, the first two are offered and the third slot
        // stays empty.
        if (watch->IsRewarded) {
            item->RewardedButtonClicked([this, watch, item] { Unlock(watch, item); });
            break;
        }
        item->BuyButtonClicked([this, watch, item] { Buy(watch, item); });
    }
    // A slot with nothing to offer hides: a watch that is owned is never sold again.
    for (Models::WatchItem* item : _watchItems)
        if (item) item->GetNode().SetActive(item->IsActive);
}

const WatchData* ShopView::OfferIn(size_t slot) const { return slot < _offers.size() ? _offers[slot] : nullptr; }

void ShopView::Buy(WatchData* watch, Models::WatchItem* slot) {
    if (!_userDataManager) return;
    User::UserData& data = _userDataManager->UserData();
    // Money equal to the price is enough: 500 for a watch at 500 leaves 0.
    if (data.Money < watch->Price) return;
    _userDataManager->SetMoney(data.Money - watch->Price);
    // The optional list must exist before the id is added, and the id is added before Save so that
    // it is part of what is stored.
    if (!data.OwnedWatchIds) data.OwnedWatchIds.emplace();
    data.OwnedWatchIds->push_back(watch->Id);
    _userDataManager->Save();
    Acquired(watch, slot);
}

void ShopView::Unlock(WatchData* watch, Models::WatchItem* slot) {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (!ads.IsRewardedAdAvailable()) return;
    // The advert's result may come after the shop is destroyed. The watch lives in the shop's own
    // vector, so the callback checks the weak handle before it uses that pointer.
    const Engine::Weak<ShopView> self(this);
    ads.ShowRewardedAd(AdvertPlacement, [self, watch, slot](bool rewarded) {
        ShopView* shop = self.Get();
        // An advert that ends without a reward changes nothing, and the offer stays in its slot.
        if (!rewarded || !shop || !shop->_userDataManager) return;
        User::UserData& data = shop->_userDataManager->UserData();
        if (!data.OwnedWatchIds) data.OwnedWatchIds.emplace();
        data.OwnedWatchIds->push_back(watch->Id);
        shop->_userDataManager->Save();
        shop->Acquired(watch, slot);
    });
}

void ShopView::Acquired(WatchData* watch, Models::WatchItem* slot) {
    // The order matters: the watch leaves the for-sale list before its display flag is cleared, or
    // FillSlots could offer it again, and the slot is disabled before FillSlots looks for a free
    // one.
    std::erase(_tempWatchDatas, watch);
    watch->IsDisplaying = false;
    slot->Disable();
    FillSlots();
}

void ShopView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, nullptr);
    if (_coinPanel) _coinPanel->ShowUnder(GetNode());
    GetNode().SetActive(true);
    _slide.Kill();
    // The caller's callback is handed to the slide, and the slide before it is killed first so
    // that two do not move the panel together.
    _slide = ViewAnimations::SlidePanel(_interactionArea, true, HiddenOffset, SlideDuration, std::move(onComplete));
}

void ShopView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    _slide.Kill();
    const Engine::Weak<ShopView> self(this);
    // Hides the shop before running the caller's callback. The callback still runs if the shop is
    // gone by then, since it is held by the lambda and not by the view.
    auto finish = [self, onComplete = std::move(onComplete)] {
        if (ShopView* shop = self.Get()) shop->GetNode().SetActive(false);
        if (onComplete) onComplete();
    };
    _slide = ViewAnimations::SlidePanel(_interactionArea, false, HiddenOffset, SlideDuration, std::move(finish));
}

void ShopView::CloseButtonClicked() {
    const Engine::Weak<ShopView> self(this);
    Close(0, 1, [self] {
        ShopView* shop = self.Get();
        if (!shop || !shop->_onCloseButtonClick) return;
        // The action is moved out and the member cleared before the call, so it runs once, and an
        // action that sets a new one does not have it wiped afterwards.
        std::function<void()> action = std::move(shop->_onCloseButtonClick);
        shop->_onCloseButtonClick = nullptr;
        action();
    });
}

ButtonRole ShopView::RoleOfButton(std::string_view element) const {
    // The names are built in Initialize, so before that no slot matches and every button is plain.
    for (size_t i = 0; i < _slotButtonNames.size() && i < _watchItems.size(); ++i)
        if (element == _slotButtonNames[i]) {
            const Models::WatchItem* item = _watchItems[i];
            // Read from the item at each call, so the role follows what the slot is offering now.
            return item && item->ShowsAdvert() ? ButtonRole::Advert : ButtonRole::Plain;
        }
    return ButtonRole::Plain;
}

void ShopView::VisitControls(Engine::FieldVisitor& visitor) {
    VisitFields(visitor);
    for (size_t i = 0; i < _slotButtonNames.size() && i < _watchItems.size(); ++i) {
        // The slot buttons belong to the items, so VisitFields does not list them. This is a local
        // copy of the pointer: a visitor that writes to it does not change the item.
        Engine::UI::Button* button = _watchItems[i] ? _watchItems[i]->GetButton() : nullptr;
        Engine::Fields::Reference(visitor, _slotButtonNames[i].c_str(), button);
    }
}

void ShopView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    visitor.Visit("_catalogue", _catalogue);
    visitor.Visit("_wristPath", _wristPath);
    Engine::Fields::Reference(visitor, "_interactionArea", _interactionArea);
    Engine::Fields::ReferenceList(visitor, "_watchItems", _watchItems);
    Engine::Fields::Reference(visitor, "_closeButton", _closeButton);
}

}  // namespace Game::UI::Views
