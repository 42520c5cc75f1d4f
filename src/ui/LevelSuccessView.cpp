// LevelSuccessView.cpp -- placeholder until the success screen lands.
#include "ui/LevelSuccessView.h"

#include "engine/di/Container.h"
#include "startup/UserDataManager.h"
#include "ui/GameView.h"
#include "ui/UserCoinPanel.h"

namespace Game::UI::Views {
void LevelSuccessView::Installer(GameView* gameView, Game::User::UserDataManager* userDataManager,
                                 Models::UserCoinPanel* userCoinPanel) {
    ViewBase::Installer(gameView);
    _userDataManager = userDataManager;
    _userCoinPanel = userCoinPanel;
}
void LevelSuccessView::Inject(Engine::Di::Container& container) { container.Inject(*this, &LevelSuccessView::Installer); }
void LevelSuccessView::Initialize() { ViewBase::Initialize(); }
void LevelSuccessView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, std::move(onComplete));
}
void LevelSuccessView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, std::move(onComplete));
}
void LevelSuccessView::ContinueWithoutAdvert() {}
void LevelSuccessView::Claim() {}
void LevelSuccessView::VisitFields(Engine::FieldVisitor& visitor) { ViewBase::VisitFields(visitor); }
}  // namespace Game::UI::Views
