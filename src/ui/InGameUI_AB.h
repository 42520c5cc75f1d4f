// InGameUI_AB.h -- the in-game display of the alternative interface variant: skip and the magnet.
#pragma once

#include "engine/core/Object.h"
#include "ui/InGameViewBase.h"

namespace Engine::UI {
class Button;
}
namespace Game::Hook {
class HookBehaviour;
class HookController;
}  // namespace Game::Hook

namespace Game::UI::Views {

/// View type InGame_AB; acts only for "ui_v0" group 2. Its menu has no magnet, so this display offers
/// it: a rewarded advert "magnet_button" turns on the hook controller's SpecialPull and the magnet head
/// of every hook, and the button shrinks away (MagnetHideDuration, InBack, after MagnetHideDelay). The
/// button is hidden when the first wave completes and never shown again in this scene, used or not.
class InGameUI_AB : public InGameViewBase {
public:
    static constexpr const char* MagnetPlacement = "magnet_button";
    static constexpr float MagnetHideDelay = 0.1f;
    static constexpr float MagnetHideDuration = 0.2f;

    void Installer(GameView* gameView, Managers::LevelManager* levelManager, Models::UserCoinPanel* userCoinPanel,
                   Game::Hook::HookController* hookController, Game::Hook::HookBehaviour* hookBehaviour);
    /// The Installer, then the player's health and hits, as the base display does.
    void Inject(Engine::Di::Container& container) override;

    void MagnetButtonClicked();

    /// The magnet comes through an advert, like the skip.
    ButtonRole RoleOfButton(std::string_view element) const override {
        return element == "_magnetButton" ? ButtonRole::Advert : InGameViewBase::RoleOfButton(element);
    }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    int Group() const override { return 2; }
    void OnStageCompleted() override;

private:
    void MagnetRewarded();

    Engine::Weak<Game::Hook::HookController> _hookController;
    Engine::Weak<Game::Hook::HookBehaviour> _hookBehaviour;
    Engine::UI::Button* _magnetButton = nullptr;
};

}  // namespace Game::UI::Views
