// InGameViewBase.h -- what both in-game displays share: the wave handlers, the coin counter, skip.
#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "ui/ViewBase.h"

namespace Engine::UI {
class Button;
}
namespace Game::Managers {
class LevelManager;
}
namespace Game::UI::Models {
class UserCoinPanel;
}

namespace Game::UI::Views {

/// The display over the level while it is played. Each variant acts only for its own "ui_v0" group,
/// read at every event; for any other group its handlers do nothing:
///   wave started:   coin counter hidden, the view opened (shown, IsOpen), the skip button shown;
///   wave completed: the skip button hidden (and whatever the variant adds);
///   level completed: the view closed (hidden) and the skip button hidden.
/// Skip: a rewarded advert "skip_button"; when it pays, the stored level id goes up by one and the scene
/// is reloaded, which starts the next level without any reward.
class InGameViewBase : public ViewBase {
public:
    static constexpr const char* SkipPlacement = "skip_button";

    /// Subscribes the wave handlers to the level manager and wires the skip button.
    void Installer(GameView* gameView, Managers::LevelManager* levelManager, Models::UserCoinPanel* userCoinPanel);
    void Inject(Engine::Di::Container& container) override;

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
    Managers::LevelManager* _levelManager = nullptr;
    Models::UserCoinPanel* _userCoinPanel = nullptr;
    Engine::UI::Button* _skipButton = nullptr;
};

}  // namespace Game::UI::Views
