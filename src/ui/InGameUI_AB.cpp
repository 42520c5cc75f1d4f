// InGameUI_AB.cpp -- the magnet advert of the alternative in-game display.
#include "ui/InGameUI_AB.h"

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Button.h"
#include "hook/HookBehaviour.h"
#include "hook/HookController.h"
#include "hook/PlayerController.h"
#include "levels/LevelManager.h"
#include "publisher/AdManager.h"
#include "ui/GameView.h"
#include "ui/UserCoinPanel.h"

namespace Game::UI::Views {

// The base Installer subscribes the wave handlers and wires skip; this one adds the magnet button.
// Both hook objects are kept as weak references because they are used only when an advert has paid
// out, which may be long after injection.
void InGameUI_AB::Installer(GameView* gameView, Managers::LevelManager* levelManager,
                            Models::UserCoinPanel* userCoinPanel, Game::Hook::HookController* hookController,
                            Game::Hook::HookBehaviour* hookBehaviour) {
    InGameViewBase::Installer(gameView, levelManager, userCoinPanel);
    _hookController = hookController;
    _hookBehaviour = hookBehaviour;
    if (_magnetButton) _magnetButton->OnClick.AddListener([this] { MagnetButtonClicked(); }, this);
}

// The base Inject is not called: it would run the base Installer a second time and subscribe the
// wave handlers twice. That is why the player has to be connected here as well.
void InGameUI_AB::Inject(Engine::Di::Container& container) {
    container.Inject(*this, &InGameUI_AB::Installer);
    ConnectPlayer(container.TryResolve<Game::Controllers::PlayerController>());
}

// Reached through the base's subscription, whose lambda calls the virtual method. The group is
// checked before the button is touched, since the base's own check comes too late for that.
void InGameUI_AB::OnStageCompleted() {
    if (!IsActiveVariant()) return;
    if (_magnetButton) _magnetButton->GetNode().SetActive(false);
    InGameViewBase::OnStageCompleted();
}

void InGameUI_AB::MagnetButtonClicked() {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (!ads.IsRewardedAdAvailable()) return;
    // The display may be destroyed while the advert runs; the reward is then dropped.
    const Engine::Weak<InGameUI_AB> self(this);
    ads.ShowRewardedAd(MagnetPlacement, [self](bool rewarded) {
        if (rewarded && self) self->MagnetRewarded();
    });
}

void InGameUI_AB::MagnetRewarded() {
    if (Game::Hook::HookController* hookController = _hookController.Get()) hookController->SpecialPull = true;
    if (_magnetButton) {
        // The button stops taking clicks at once, because it stays visible for another 0.3 s: a
        // delay of 0.1 and a shrink of 0.2.
        _magnetButton->SetInteractable(false);
        Engine::DOScale(_magnetButton->GetNode(), 0.0f, MagnetHideDuration)
            .SetEase(Engine::Ease::InBack)
            .SetDelay(MagnetHideDelay);
    }
    if (Game::Hook::HookBehaviour* hookBehaviour = _hookBehaviour.Get()) hookBehaviour->EnableMagnetHook();
}

void InGameUI_AB::VisitFields(Engine::FieldVisitor& visitor) {
    InGameViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_magnetButton", _magnetButton);
}

}  // namespace Game::UI::Views
