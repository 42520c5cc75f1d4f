// SuccessAbPanel.cpp -- the multiplier panel's pop-ins, its two payouts and the live price.
#include "ui/SuccessAbPanel.h"

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "publisher/AdManager.h"
#include "startup/UserDataManager.h"
#include "ui/ClaimBar.h"
#include "ui/GameView.h"
#include "ui/LevelSuccessView.h"
#include "ui/ViewAnimations.h"

namespace Game::UI::Models {

using Views::LevelSuccessView;
using Views::ViewAnimations;

namespace {
// Drives a reward panel that pays the base coins outright, or a multiple of them after an advert.
// Show hides the parts, starts the needle, builds one timed sequence that brings the parts in,
// then rewires the buttons. Both handlers must win TakePayout on the success screen before they
// pay and run that screen's continuation, so Installer has to have found the screen or a press
// does nothing. Meanwhile Update keeps the price text in step with the needle.
Engine::Node* NodeOf(Engine::Component* component) { return component ? &component->GetNode() : nullptr; }

void Hide(Engine::Node* node) {
    // Zero scale hides the node while leaving it active, so the tweens only have to bring the
    // scale back.
    if (node) node->SetLocalScale({0, 0, 0});
}
}  // namespace

void SuccessAbPanel::Installer(Game::User::UserDataManager* userDataManager, GameView* gameView) {
    _userDataManager = userDataManager;
    _levelSuccessView = gameView ? gameView->GetView<LevelSuccessView>(ViewType::LevelSuccess) : nullptr;
}

void SuccessAbPanel::Inject(Engine::Di::Container& container) { container.Inject(*this, &SuccessAbPanel::Installer); }

void SuccessAbPanel::Awake() {
    // Multiplier 2 sits at index 0 as "400" and 5 at index 3 as "1000"; ShowPrice uses the same
    // offset.
    for (int multiplier = 2; multiplier <= 5; ++multiplier)
        _prices[static_cast<size_t>(multiplier - 2)] = std::to_string(BaseReward * multiplier);
}

void SuccessAbPanel::Show() {
    GetNode().SetActive(true);
    Engine::Node* earning = _defaultEarningPanel;
    Engine::Node* bar = NodeOf(_claimBar);
    Engine::Node* rewarded = NodeOf(_rewardedButton);
    Engine::Node* loseIt = NodeOf(_loseItButton);
    Hide(earning);
    Hide(bar);
    Hide(rewarded);
    Hide(loseIt);
    // Off until the growth tween's OnStart below turns it on.
    if (_loseItButton) _loseItButton->SetInteractable(false);

    if (_claimBar) _claimBar->StartBar();

    // A sequence left from an earlier Show would drive the same scales and could enable the
    // lose-it button too early.
    _sequence.Kill();
    _sequence = Engine::Tweens::CreateSequence();
    if (earning) _sequence.Insert(0, ViewAnimations::PopIn(*earning, 1));
    // Insert takes a time from the sequence's start, not from the previous tween's end, so the
    // pop-ins may overlap.
    if (bar) _sequence.Insert(BarDelay, ViewAnimations::PopIn(*bar, 1));
    if (rewarded) _sequence.Insert(RewardedDelay, ViewAnimations::PopIn(*rewarded, 1));
    if (loseIt) {
        const Engine::Weak<Engine::UI::Button> button(_loseItButton);
        Engine::Tween grow = Engine::DOScale(*loseIt, 1.0f, LoseItDuration);
        // The button accepts presses from the start of its growth, at 3 seconds, not from full
        // size at 3.5.
        grow.SetEase(Engine::Ease::Linear).OnStart([button] {
            if (button) button->SetInteractable(true);
        });
        _sequence.Insert(LoseItDelay, grow);
    }
    _sequence.SetLink(*this);

    // Earlier listeners go: a second Show must not pay twice per press.
    if (_rewardedButton) {
        _rewardedButton->OnClick.RemoveAllListeners();
        _rewardedButton->OnClick.AddListener([this] { RewardedButtonClicked(); }, this);
    }
    if (_loseItButton) {
        _loseItButton->OnClick.RemoveAllListeners();
        _loseItButton->OnClick.AddListener([this] { LoseItButtonClicked(); }, this);
    }
}

void SuccessAbPanel::Close() { GetNode().SetActive(false); }

void SuccessAbPanel::RewardedButtonClicked() {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    // Once the level is paid an advert could only be watched for nothing.
    if (!_levelSuccessView || _levelSuccessView->IsPaid() || !ads.IsRewardedAdAvailable()) return;
    // The advert finishes later, when the panel may already be destroyed, so the callback holds it
    // weakly and checks again.
    const Engine::Weak<SuccessAbPanel> self(this);
    ads.ShowRewardedAd(RewardedPlacement, [self](bool rewarded) {
        SuccessAbPanel* panel = self.Get();
        if (!rewarded || !panel || !panel->_levelSuccessView) return;
        LevelSuccessView& screen = *panel->_levelSuccessView;
        // IsPaid was tested before the advert, but another control may have paid since; this call
        // settles who pays.
        if (!screen.TakePayout()) return;
        // Asked only once the payout is won, so a refused claim leaves the bar alone. A multiplier
        // of 4 pays 800; without a bar it is 2, so 400.
        const int multiplier = panel->_claimBar ? panel->_claimBar->GetValue() : 2;
        panel->SetButtonsEnabled(false);
        // The payout and what the continuation spends land in one write.
        Engine::KeyValueStore::Transaction oneWrite(Engine::PlayerPrefs::Store());
        screen.Pay(BaseReward * multiplier);
        LevelSuccessView::RunContinuation(screen._claimButtonClicked);
    });
}

void SuccessAbPanel::LoseItButtonClicked() {
    // TakePayout both tests and claims, so a second press stops here.
    if (!_levelSuccessView || !_levelSuccessView->TakePayout()) return;
    SetButtonsEnabled(false);
    // Lives to the end of the function, so it spans both the payment and the continuation.
    Engine::KeyValueStore::Transaction oneWrite(Engine::PlayerPrefs::Store());
    _levelSuccessView->Pay(BaseReward);
    LevelSuccessView::RunContinuation(_levelSuccessView->_noThanksButtonClicked);
}

void SuccessAbPanel::SetButtonsEnabled(bool enabled) {
    if (_rewardedButton) _rewardedButton->SetInteractable(enabled);
    if (_loseItButton) _loseItButton->SetInteractable(enabled);
}

void SuccessAbPanel::Update() {
    if (_claimBar) ShowPrice(_claimBar->Value());
}

void SuccessAbPanel::ShowPrice(int multiplier) {
    // The shown multiplier starts at 0, outside 2 to 5, so the first valid value is written; later
    // calls with the same value leave the text alone. The range test also keeps the index inside
    // the four prices.
    if (!_priceText || multiplier == _shownMultiplier || multiplier < 2 || multiplier > 5) return;
    _shownMultiplier = multiplier;
    _priceText->SetText(_prices[static_cast<size_t>(multiplier - 2)]);
}

void SuccessAbPanel::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_defaultEarningPanel", _defaultEarningPanel);
    Engine::Fields::Reference(visitor, "_claimBar", _claimBar);
    Engine::Fields::Reference(visitor, "_rewardedButton", _rewardedButton);
    Engine::Fields::Reference(visitor, "_loseItButton", _loseItButton);
    Engine::Fields::Reference(visitor, "_priceText", _priceText);
}

}  // namespace Game::UI::Models
