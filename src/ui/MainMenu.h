// MainMenu.h -- the main menu of the main interface variant: the shared menu plus the magnet power-up.
#pragma once

#include "ui/MainMenuBase.h"

namespace Engine::UI {
class Button;
}

namespace Game::UI::Models {
class UserCoinPanel;
}

namespace Game::UI::Views {

/// View type Main, shown at scene start for "ui_v0" group 1. Moves its coin counter under itself when
/// it opens. The magnet pops in at 0.15 and out at 0.3 (times the time scale) and, unlike the other
/// controls, is never disabled by the opening.
class MainMenu : public MainMenuBase {
public:
    static constexpr const char* MagnetPlacement = "magnet_button";
    static constexpr float MagnetOpenDelay = 0.15f;
    static constexpr float MagnetCloseDelay = 0.3f;
    /// The used magnet shrinks away after this wait.
    static constexpr float MagnetHideDelay = 0.1f;

    /// Shows a rewarded advert when one is available; the reward lasts for the rest of the scene and
    /// removes the button until the next scene.
    void MagnetButtonClicked();

    /// The magnet comes through an advert; the rest as the shared menu says.
    ButtonRole RoleOfButton(std::string_view element) const override {
        return element == "_magnetButton" ? ButtonRole::Advert : MainMenuBase::RoleOfButton(element);
    }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    Engine::Node* CoinDisplay() const override;
    void InitializeVariant(std::vector<AnimatedElement>& elements) override;

private:
    void MagnetRewarded();

    Models::UserCoinPanel* _userCoinPanel = nullptr;
    Engine::UI::Button* _magnetButton = nullptr;
};

}  // namespace Game::UI::Views
