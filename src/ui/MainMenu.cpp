// MainMenu.cpp -- the coin counter of the main variant and the magnet advert.
#include "ui/MainMenu.h"

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "hook/HookBehaviour.h"
#include "hook/HookController.h"
#include "publisher/AdManager.h"
#include "startup/GameInstaller.h"
#include "ui/UserCoinPanel.h"
#include "ui/ViewAnimations.h"

namespace Game::UI::Views {

Engine::Node* MainMenu::CoinDisplay() const { return _userCoinPanel ? &_userCoinPanel->GetNode() : nullptr; }

void MainMenu::InitializeVariant(std::vector<AnimatedElement>& elements) {
    if (!_magnetButton) return;
    _magnetButton->OnClick.AddListener([this] { MagnetButtonClicked(); }, this);
    elements.push_back({&_magnetButton->GetNode(), MagnetOpenDelay, MagnetCloseDelay});
}

void MainMenu::MagnetButtonClicked() {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (!ads.IsRewardedAdAvailable()) return;
    // The advert may finish after this scene is gone.
    const Engine::Weak<MainMenu> self(this);
    ads.ShowRewardedAd(MagnetPlacement, [self](bool rewarded) {
        if (rewarded && self) self->MagnetRewarded();
    });
}

void MainMenu::MagnetRewarded() {
    // The hooks are not among the menu's collaborators: it asks the scene's container when it pays.
    Engine::Di::Container* container = GetScene() ? GetScene()->GetContainer() : nullptr;
    if (!container) container = Game::Installers::GameInstaller::MainContainer;
    auto* hookController = container ? container->TryResolve<Game::Hook::HookController>() : nullptr;
    auto* hookBehaviour = container ? container->TryResolve<Game::Hook::HookBehaviour>() : nullptr;
    if (hookController) hookController->SpecialPull = true;
    if (_magnetButton) {
        _magnetButton->SetInteractable(false);
        // A used magnet stays away: a later opening (back from the customize screen) must not grow it again.
        StopAnimating(&_magnetButton->GetNode());
        ViewAnimations::PopOut(_magnetButton->GetNode(), 1).SetDelay(MagnetHideDelay);
    }
    if (hookBehaviour) hookBehaviour->EnableMagnetHook();
}

void MainMenu::VisitFields(Engine::FieldVisitor& visitor) {
    MainMenuBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_userCoinPanel", _userCoinPanel);
    Engine::Fields::Reference(visitor, "_magnetButton", _magnetButton);
}

}  // namespace Game::UI::Views
