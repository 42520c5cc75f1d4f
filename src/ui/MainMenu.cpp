// MainMenu.cpp -- the coin counter of the main variant and the magnet advert.
#include "ui/MainMenu.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "publisher/AdManager.h"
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
    // The reward itself joins with the hook controller: set its SpecialPull flag, then
    // EnableMagnetHook() on the hook behaviour.
    if (!_magnetButton) return;
    _magnetButton->SetInteractable(false);
    // A used magnet stays away: a later opening (back from the customize screen) must not grow it again.
    StopAnimating(&_magnetButton->GetNode());
    ViewAnimations::PopOut(_magnetButton->GetNode(), 1).SetDelay(MagnetHideDelay);
}

void MainMenu::VisitFields(Engine::FieldVisitor& visitor) {
    MainMenuBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_userCoinPanel", _userCoinPanel);
    Engine::Fields::Reference(visitor, "_magnetButton", _magnetButton);
}

}  // namespace Game::UI::Views
