// InGameViewBase.h -- what both in-game displays share: the wave handlers, the coin counter, skip.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "ui/ViewBase.h"

namespace Engine::UI {
class Button;
}
namespace Game::Controllers {
class PlayerController;
}
namespace Game::Managers {
class LevelManager;
}
namespace Game::UI::Models {
class HealthBar;
class HitVignette;
class UserCoinPanel;
}  // namespace Game::UI::Models

namespace Game::UI::Views {

/// The display over the level while it is played. Each variant acts only for its own "ui_v0" group,
/// read at every event; for any other group its handlers do nothing:
///   wave started:   coin counter hidden, the view opened (shown, IsOpen), the skip button shown;
///   wave completed: the skip button hidden (and whatever the variant adds);
///   level completed: the view closed (hidden) and the skip button hidden.
/// Skip: a rewarded advert "skip_button"; when it pays, the stored level id goes up by one and the scene
/// is reloaded, which starts the next level without any reward.
/// Danger: with the scene's player, `_healthBar` shows its health (set at each wave start, a drop on
/// each loss) and `_hitVignette` flashes on each hit; both are optional and serve the active variant.
class InGameViewBase : public ViewBase {
public:
    static constexpr const char* SkipPlacement = "skip_button";

    /// Subscribes the wave handlers to the level manager and wires the skip button.
    void Installer(GameView* gameView, Managers::LevelManager* levelManager, Models::UserCoinPanel* userCoinPanel);
    /// The Installer, then the player's health and hits, when the scene has a player.
    void Inject(Engine::Di::Container& container) override;
    /// Listens to `player`'s health changes and hits (null: none).
    void ConnectPlayer(Controllers::PlayerController* player);

    /// The base Initialize (hidden), then the skip button hidden.
    void Initialize() override;
    /// Base Open, then the view is shown; delay and time scale are not used.
    void Open(float delay, float timeScale, std::function<void()> onComplete) override;
    /// Base Close, then the view is hidden at once.
    void Close(float delay, float timeScale, std::function<void()> onComplete) override;

    void SkipButtonClicked();

    /// Skipping the level takes an advert.
    ButtonRole RoleOfButton(std::string_view element) const override {
        return element == "_skipButton" ? ButtonRole::Advert : ButtonRole::Plain;
    }

    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    /// The "ui_v0" group this variant serves.
    virtual int Group() const = 0;
    /// Whether the player's group is this variant's.
    bool IsActiveVariant() const;

    virtual void OnStageStarted();
    virtual void OnStageCompleted();
    virtual void OnLevelCompleted();

    void SetSkipButtonVisible(bool visible);

private:
    void OnPlayerHealthChanged(float health);
    void OnPlayerHit();
    /// The player's health share of full health, 1 without a player.
    float HealthShare() const;

    Managers::LevelManager* _levelManager = nullptr;
    Models::UserCoinPanel* _userCoinPanel = nullptr;
    Engine::UI::Button* _skipButton = nullptr;
    Engine::Weak<Controllers::PlayerController> _player;
    Models::HealthBar* _healthBar = nullptr;
    Models::HitVignette* _hitVignette = nullptr;
    float _shownHealth = 0;
};

}  // namespace Game::UI::Views
