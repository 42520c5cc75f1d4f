// ChestModel.cpp -- opening a chest: the coins, the lid, the spin and what the popup offers next.
#include "obstacles/ChestModel.h"

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "hook/AutoRotate.h"
#include "hook/HookBehaviour.h"
#include "publisher/AdManager.h"
#include "startup/BNCoroutine.h"
#include "startup/SceneController.h"
#include "startup/UserDataManager.h"
#include "ui/ChestView.h"
#include "ui/GameView.h"

namespace Game::Obstacles {

using Game::UI::Views::ChestView;

namespace {
ChestView* FindPopup(Game::UI::GameView* gameView) {
    return gameView ? gameView->GetView<ChestView>(Game::UI::ViewType::ChestView) : nullptr;
}
}  // namespace

void ChestModel::Installer(Game::UI::GameView* gameView, Game::User::UserDataManager* userDataManager,
                           Game::Hook::HookBehaviour* hookBehaviour) {
    _gameView = gameView;
    _userDataManager = userDataManager;
    _hookBehaviour = hookBehaviour;
}

void ChestModel::Inject(Engine::Di::Container& container) {
    // A chest placed without the popup or the hooks still opens and pays; each use checks.
    container.InjectAllowingMissing(*this, &ChestModel::Installer);
}

ChestModel::ChestModel() { ++_instances; }

ChestModel::~ChestModel() { --_instances; }

void ChestModel::Awake() {
    // Stays off until the coins have risen; OpenChest turns it on then.
    if (_money) _money->SetEnabled(false);
}

bool ChestModel::AutoPullBack() const { return true; }

ObstacleRoles ChestModel::Roles() const { return ObstacleBase::Roles().With(ObstacleRole::Openable); }

void ChestModel::Hooked(Game::Hook::Hook* hook) {
    // Tested before the base Hooked, so a hook on an open chest has no effect at all.
    if (IsOpened) return;
    ObstacleBase::Hooked(hook);
    OpenChest();
}

void ChestModel::OpenChest() {
    if (IsOpened) return;
    // Counted now because ChestPanelStep compares this number later, and the chest being opened
    // must already be in it.
    if (ChestView* popup = FindPopup(_gameView.Get())) ++popup->OpenedChestCount;
    // Paid before any animation starts, so the reward doesn't depend on the chest living until its
    // tweens end.
    if (_userDataManager) _userDataManager->SetMoney(_userDataManager->UserData().Money + Reward);
    IsOpened = true;
    // The next chest waits for the popup's advert.
    if (Game::Hook::HookBehaviour* hooks = _hookBehaviour.Get()) hooks->IsAvailable = false;

    // The steps run in a chain: lid, coins, the wait of PanelDelay, then ChestPanelStep. Each
    // callback looks the chest up again through this weak handle, and the chain simply ends if it
    // was destroyed in between.
    const Engine::Weak<ChestModel> self(this);
    auto afterLid = [self] {
        ChestModel* chest = self.Get();
        if (!chest) return;
        auto afterCoins = [self] {
            ChestModel* opened = self.Get();
            if (!opened) return;
            if (opened->_money) opened->_money->SetEnabled(true);
            Helpers::CoroutineUtils::BNCoroutine::Instance().Timer(PanelDelay, [self] {
                if (ChestModel* waiting = self.Get()) waiting->ChestPanelStep();
            });
        };
        // A missing part skips its animation but not the step after it. Without coins or a lid the
        // next callback is called directly, so the visit still goes on to the popup or the scene
        // change.
        if (!chest->_money) {
            afterCoins();
            return;
        }
        // Based on the chest's local height but applied as the coins' local height, so the coins
        // end CoinsRise above the chest when both have the same parent.
        const float top = chest->GetNode().LocalPosition().y + CoinsRise;
        Engine::DOLocalMoveY(chest->_money->GetNode(), top, CoinsDuration)
            .SetEase(Engine::Ease::OutBack)
            .OnComplete(afterCoins);
    };
    if (!_chestLid) {
        afterLid();
        return;
    }
    Engine::DOLocalRotate(*_chestLid, {LidAngle, 0, 0}, LidDuration)
        .SetEase(Engine::Ease::OutBack)
        .OnComplete(afterLid);
}

void ChestModel::ChestPanelStep() {
    ChestView* popup = FindPopup(_gameView.Get());
    // The count already includes this chest. If ChestsPerVisit were 3, the first two chests would
    // open the popup and the third would change the scene.
    if (!popup || popup->OpenedChestCount >= ChestsPerVisit) {
        // The last chest (or a room without its popup) ends the visit.
        Game::Controllers::SceneController::ChangeScene();
        return;
    }
    popup->Open(PopupDelay, 1, nullptr);
    WirePopupButtons();
}

void ChestModel::WirePopupButtons() {
    ChestView* popup = FindPopup(_gameView.Get());
    if (!popup) return;
    // Weak handles, because the advert's callback can arrive after the popup or the hooks are
    // gone; each is checked on its own before use.
    const Engine::Weak<ChestView> view(popup);
    const Engine::Weak<Game::Hook::HookBehaviour> hooks(_hookBehaviour.Get());
    if (popup->RewardedButton)
        popup->RewardedButton->OnClick.AddListener(
            [view, hooks] {
                Publisher::AdManager& ads = Publisher::AdManager::Instance();
                // With no advert ready the press does nothing: the popup stays open and the other
                // button still leads out.
                if (!ads.IsRewardedAdAvailable()) return;
                ads.ShowRewardedAd(AdvertPlacement, [view, hooks](bool rewarded) {
                    // An advert that earns no reward leaves the popup open and the hooks locked.
                    // Only a rewarded one lifts the lock OpenChest set, so the next chest can be
                    // hooked.
                    if (!rewarded) return;
                    if (Game::Hook::HookBehaviour* behaviour = hooks.Get()) behaviour->IsAvailable = true;
                    if (ChestView* open = view.Get()) open->Close(0, 1, nullptr);
                });
            },
            popup);
    // Declining changes the scene without unlocking the hooks, so no further chest is opened on
    // this visit.
    if (popup->NoThanksButton)
        popup->NoThanksButton->OnClick.AddListener([] { Game::Controllers::SceneController::ChangeScene(); }, popup);
}

void ChestModel::VisitFields(Engine::FieldVisitor& visitor) {
    ObstacleBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_chestLid", _chestLid);
    Engine::Fields::Reference(visitor, "_money", _money);
}

}  // namespace Game::Obstacles
