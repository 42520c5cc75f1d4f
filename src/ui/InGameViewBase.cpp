// InGameViewBase.cpp -- the wave handlers of the in-game display and the skip advert.
#include "ui/InGameViewBase.h"

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "levels/LevelManager.h"
#include "publisher/AdManager.h"
#include "publisher/Analytics.h"
#include "startup/BNUtils.h"
#include "startup/ConstValues.h"
#include "startup/SceneController.h"
#include "ui/GameView.h"
#include "ui/UserCoinPanel.h"

namespace Game::UI::Views {

void InGameViewBase::Installer(GameView* gameView, Managers::LevelManager* levelManager,
                               Models::UserCoinPanel* userCoinPanel) {
    ViewBase::Installer(gameView);
    _levelManager = levelManager;
    _userCoinPanel = userCoinPanel;
    if (_levelManager) {
        _levelManager->OnStageStarted.Subscribe([this] { OnStageStarted(); }, this);
        _levelManager->OnStageCompleted.Subscribe([this] { OnStageCompleted(); }, this);
        _levelManager->OnLevelCompleted.Subscribe([this] { OnLevelCompleted(); }, this);
    }
    if (_skipButton) _skipButton->OnClick.AddListener([this] { SkipButtonClicked(); }, this);
}

void InGameViewBase::Inject(Engine::Di::Container& container) { container.Inject(*this, &InGameViewBase::Installer); }

void InGameViewBase::Initialize() {
    ViewBase::Initialize();
    SetSkipButtonVisible(false);
}

void InGameViewBase::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, nullptr);
    GetNode().SetActive(true);
    (void)onComplete;
}

void InGameViewBase::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    GetNode().SetActive(false);
    (void)onComplete;
}

bool InGameViewBase::IsActiveVariant() const {
    return Publisher::Analytics::GetGroupForABTest(ConstValues::UIAb) == Group();
}

void InGameViewBase::OnStageStarted() {
    if (!IsActiveVariant()) return;
    if (_userCoinPanel) _userCoinPanel->GetNode().SetActive(false);
    Open(0, 1, nullptr);
    SetSkipButtonVisible(true);
}

void InGameViewBase::OnStageCompleted() {
    if (!IsActiveVariant()) return;
    SetSkipButtonVisible(false);
}

void InGameViewBase::OnLevelCompleted() {
    if (!IsActiveVariant()) return;
    Close(0, 1, nullptr);
    SetSkipButtonVisible(false);
}

void InGameViewBase::SkipButtonClicked() {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (!ads.IsRewardedAdAvailable()) return;
    // The advert may end after this scene is gone; a skip then belongs to nobody.
    const Engine::Weak<InGameViewBase> self(this);
    ads.ShowRewardedAd(SkipPlacement, [self](bool rewarded) {
        if (!rewarded || !self) return;
        Helpers::BNUtils::SetLevelId(Helpers::BNUtils::GetLevelId() + 1);
        Game::Controllers::SceneController::ChangeScene();
    });
}

void InGameViewBase::SetSkipButtonVisible(bool visible) {
    if (_skipButton) _skipButton->GetNode().SetActive(visible);
}

void InGameViewBase::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_skipButton", _skipButton);
}

}  // namespace Game::UI::Views
