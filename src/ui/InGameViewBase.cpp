// InGameViewBase.cpp -- the wave handlers of the in-game display and the skip advert.
#include "ui/InGameViewBase.h"

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "hook/PlayerController.h"
#include "levels/LevelManager.h"
#include "publisher/AdManager.h"
#include "publisher/Analytics.h"
#include "startup/BNUtils.h"
#include "startup/ConstValues.h"
#include "startup/SceneController.h"
#include "ui/GameView.h"
#include "ui/HealthBar.h"
#include "ui/HitVignette.h"
#include "ui/UserCoinPanel.h"

namespace Game::UI::Views {

// The lambdas call virtual handlers, so a variant's override runs without subscribing anything
// itself. Handlers are subscribed whatever the player's group is, as each one checks the group
// when it fires. Without a level manager the skip button is still wired.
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

void InGameViewBase::Inject(Engine::Di::Container& container) {
    container.Inject(*this, &InGameViewBase::Installer);
    // Kept out of the Installer: the display works without a player (the market preview has none).
    ConnectPlayer(container.TryResolve<Controllers::PlayerController>());
}

// The health is noted before subscribing, so the first change is compared with a real value. With
// 100 noted, a first change to 80 is a loss; against the initial 0 it would pass for a rise and
// settle the vignette as a revive does.
void InGameViewBase::ConnectPlayer(Controllers::PlayerController* player) {
    _player = player;
    if (!player) return;
    _shownHealth = player->Health;
    player->OnPlayerHealthChanged.Subscribe([this](float health) { OnPlayerHealthChanged(health); }, this);
    // The hit's argument is dropped: the flash depends only on the health share and on whether the
    // player is dead.
    player->OnPlayerHit.Subscribe([this](float) { OnPlayerHit(); }, this);
}

void InGameViewBase::Initialize() {
    ViewBase::Initialize();
    // Skip stays hidden until the first wave starts.
    SetSkipButtonVisible(false);
}

// `onComplete` is neither passed on nor called, here and in Close, so a caller cannot wait for
// either of them.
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

// The group is looked up on each call and not cached, so a changed assignment takes effect at the
// next event.
bool InGameViewBase::IsActiveVariant() const {
    return Publisher::Analytics::GetGroupForABTest(ConstValues::UIAb) == Group();
}

void InGameViewBase::OnStageStarted() {
    if (!IsActiveVariant()) return;
    if (_userCoinPanel) _userCoinPanel->GetNode().SetActive(false);
    Open(0, 1, nullptr);
    SetSkipButtonVisible(true);
    const Controllers::PlayerController* player = _player.Get();
    // Taken over again at each wave start, so that the next change is measured against the health
    // the bar shows from here on.
    if (player) _shownHealth = player->Health;
    if (_healthBar && player) _healthBar->Show(player->Health, player->FullHealth());
    // Without a player the share is 1 and the dead flag false, so the frame settles to an alpha of
    // 0.
    if (_hitVignette) _hitVignette->Settle(HealthShare(), player && player->IsDead);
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

void InGameViewBase::OnPlayerHealthChanged(float health) {
    if (!IsActiveVariant()) return;
    const Controllers::PlayerController* player = _player.Get();
    if (!player) return;
    if (_healthBar) _healthBar->Drop(health, player->FullHealth());
    // A rise is a revive (the player is not marked alive yet): the dead tint lifts. A hit's flash comes
    // through OnPlayerHit.
    if (_hitVignette && health > _shownHealth) _hitVignette->Settle(HealthShare(), false);
    // Stored last, because the test above needs the previous value: going from 40 to 25 is no
    // rise, and going from 25 to 100 afterwards is one.
    _shownHealth = health;
}

// The dead flag is read at the moment of the hit, so a hit that arrives with the player already
// marked dead fades to the dead tint and not to the low-health one.
void InGameViewBase::OnPlayerHit() {
    if (!IsActiveVariant()) return;
    const Controllers::PlayerController* player = _player.Get();
    if (_hitVignette) _hitVignette->Flash(HealthShare(), player && player->IsDead);
}

// A full health of 0 or less also counts as a share of 1, which keeps the division valid. 30 of
// 120 gives 0.25, which the vignette already treats as low.
float InGameViewBase::HealthShare() const {
    const Controllers::PlayerController* player = _player.Get();
    if (!player || player->FullHealth() <= 0) return 1;
    return player->Health / player->FullHealth();
}

void InGameViewBase::SkipButtonClicked() {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (!ads.IsRewardedAdAvailable()) return;
    // The advert may end after this scene is gone; a skip then belongs to nobody.
    const Engine::Weak<InGameViewBase> self(this);
    ads.ShowRewardedAd(SkipPlacement, [self](bool rewarded) {
        if (!rewarded || !self) return;
        // The new id has to be stored before the scene changes, since the reloaded scene starts
        // from the stored level.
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
    Engine::Fields::Reference(visitor, "_healthBar", _healthBar);
    Engine::Fields::Reference(visitor, "_hitVignette", _hitVignette);
}

}  // namespace Game::UI::Views
