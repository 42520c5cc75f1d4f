// ViewBase.h -- base of every screen and popup: its type, its open flag and the open/close contract.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "ui/ButtonRole.h"
#include "ui/ViewType.h"

namespace Engine::Di {
class Container;
}

namespace Game::UI {
class GameView;
}

namespace Game::UI::Views {

/// A view lives on an object of the screen layout and is listed in GameView's `_allViews`.
///
/// Contract every subclass keeps: `Open` calls the base `Open` first (IsOpen and the opened
/// notification come before any animation), then prepares its elements and shows its object. `Close`
/// calls the base `Close` first (the closed notification runs when the closing starts, not when it
/// ends), then animates out and, as a rule, hides its object at the end. `delay` is the seconds before
/// the animation starts; `timeScale` multiplies the animation's durations and start delays (1 normal,
/// 0.5 twice as fast, 0 at once). Each view says which of the two it honours and when it calls
/// `onComplete`; the base versions ignore all three and never show or hide anything.
class ViewBase : public Engine::Component {
public:
    /// Set in the layout.
    UI::ViewType ViewType = UI::ViewType::Main;
    /// True from the start of Open until the start of Close.
    bool IsOpen = false;

    /// Subclasses that need more collaborators declare their own Installer and call this one in it.
    void Installer(GameView* gameView);
    void Inject(Engine::Di::Container& container) override;

    /// Hides the object and clears IsOpen. An override calls this first, then wires its controls.
    virtual void Initialize();
    virtual void Open(float delay, float timeScale, std::function<void()> onComplete);
    virtual void Close(float delay, float timeScale, std::function<void()> onComplete);

    /// What the control in field `element` does for the player beyond its own action: Plain unless
    /// the view says it pays through an advert or starts the level.
    virtual ButtonRole RoleOfButton(std::string_view element) const;
    /// A popup sits over the screens and is closed by its own controls; automation reports the one
    /// that shows. Screens and overlays are not popups.
    virtual bool IsPopup() const { return false; }

    void VisitFields(Engine::FieldVisitor& visitor) override;
    /// The view's pressable controls as reference fields, for automation's state and `click`: its own
    /// fields, and views with lists of slots add each slot's buttons under names like "_items[0]._button".
    virtual void VisitControls(Engine::FieldVisitor& visitor) { VisitFields(visitor); }

protected:
    /// Null when the view was not injected or the GameView is gone.
    GameView* GetGameView() const { return _gameView.Get(); }

    /// Opens `target` (delay 0, time scale 1) over this view, which stays as it is.
    void OpenOver(UI::ViewType target);
    /// Hands the screen to `target`: this view closes at `closeTimeScale`, and `target` opens (delay 0,
    /// time scale 1) when the close has ended. When no view carries `target`, only the "View not
    /// exist!" line is logged and this view stays as it is: a screen never closes for a view that is
    /// not there. Relies on this view's Close calling its onComplete.
    void LeaveFor(UI::ViewType target, float closeTimeScale);

private:
    Engine::Weak<GameView> _gameView;
};

}  // namespace Game::UI::Views
