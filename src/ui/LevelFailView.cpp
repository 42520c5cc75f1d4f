// LevelFailView.cpp -- placeholder until the fail screen lands.
#include "ui/LevelFailView.h"

#include "engine/di/Container.h"
#include "ui/GameView.h"
#include "ui/UserCoinPanel.h"

namespace Game::UI::Views {
void LevelFailView::Installer(GameView* gameView, Models::UserCoinPanel* userCoinPanel) {
    ViewBase::Installer(gameView);
    _userCoinPanel = userCoinPanel;
}
void LevelFailView::Inject(Engine::Di::Container& container) { container.Inject(*this, &LevelFailView::Installer); }
void LevelFailView::Initialize() { ViewBase::Initialize(); }
void LevelFailView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, std::move(onComplete));
}
void LevelFailView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, std::move(onComplete));
}
void LevelFailView::Revive() {}
void LevelFailView::Retry() {}
void LevelFailView::VisitFields(Engine::FieldVisitor& visitor) { ViewBase::VisitFields(visitor); }
}  // namespace Game::UI::Views
