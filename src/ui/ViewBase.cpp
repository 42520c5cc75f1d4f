// ViewBase.cpp -- the open flag and the open/close notifications shared by every view.
#include "ui/ViewBase.h"

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "ui/GameView.h"

namespace Game::UI::Views {

// Gives every view its open flag, its link to the GameView and the ways to move to another view.
// Open and Close set the flag before they notify, so a listener that reads IsOpen sees the new
// state. The GameView is held weakly, and without one these steps skip the notification or do
// nothing.
void ViewBase::Installer(GameView* gameView) { _gameView = gameView; }

void ViewBase::Inject(Engine::Di::Container& container) { container.Inject(*this, &ViewBase::Installer); }

void ViewBase::Initialize() {
    GetNode().SetActive(false);
    IsOpen = false;
}

void ViewBase::Open(float, float, std::function<void()>) {
    IsOpen = true;
    if (GameView* gameView = GetGameView()) gameView->RaisePopupOpened(ViewType);
}

void ViewBase::Close(float, float, std::function<void()>) {
    IsOpen = false;
    if (GameView* gameView = GetGameView()) gameView->RaisePopupClosed(ViewType);
}

void ViewBase::OpenOver(UI::ViewType target) {
    if (GameView* gameView = GetGameView()) gameView->ShowPanel(target, 0, 1, nullptr);
}

void ViewBase::LeaveFor(UI::ViewType target, float closeTimeScale) {
    GameView* gameView = GetGameView();
    // Checked before closing, since a missing target found afterwards would leave the player with
    // no screen.
    if (!gameView || !gameView->RequireView(target)) return;
    const Engine::Weak<ViewBase> self(this);
    Close(0, closeTimeScale, [self, target] {
        if (!self) return;
        // Fetched again rather than captured, because the GameView may have gone while the closing
        // animation ran.
        if (GameView* view = self->GetGameView()) view->ShowPanel(target, 0, 1, nullptr);
    });
}

ButtonRole ViewBase::RoleOfButton(std::string_view) const { return ButtonRole::Plain; }

void ViewBase::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Enum(visitor, "ViewType", ViewType, ViewTypeNames);
}

}  // namespace Game::UI::Views
