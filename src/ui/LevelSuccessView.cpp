// LevelSuccessView.cpp -- the success screen's timelines, its payouts and the A/B next button.
#include "ui/LevelSuccessView.h"

#include <string>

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
#include "publisher/Analytics.h"
#include "startup/BNUtils.h"
#include "startup/ConstValues.h"
#include "startup/UserDataManager.h"
#include "ui/CoinFlight.h"
#include "ui/GameView.h"
#include "ui/SuccessAbPanel.h"
#include "ui/UITweens.h"
#include "ui/UserCoinPanel.h"
#include "ui/ViewAnimations.h"

namespace Game::UI::Views {

namespace {
// Passes null through, so a button the layout lacks can go straight into SetScale and the null
// checks of the timelines.
Engine::Node* NodeOf(Engine::Component* component) { return component ? &component->GetNode() : nullptr; }

void SetScale(Engine::Node* node, float scale) {
    if (node) node->SetLocalScale({scale, scale, scale});
}

// The closing keeps the opening's ease (OutBack), as the screen has always shrunk.
Engine::Tween ShrinkOutBack(Engine::Node& element, float timeScale) {
    // The duration is multiplied by the time scale, so a scale of 0 gives a shrink of no length.
    // OutBack overshoots its target, so on the way to 0 the scale dips slightly below it before
    // settling.
    Engine::Tween tween = Engine::DOScale(element, 0.0f, ViewAnimations::PopDuration * timeScale);
    tween.SetEase(Engine::Ease::OutBack);
    return tween;
}
}  // namespace

void LevelSuccessView::Installer(GameView* gameView, Game::User::UserDataManager* userDataManager,
                                 Models::UserCoinPanel* userCoinPanel) {
    ViewBase::Installer(gameView);
    _userDataManager = userDataManager;
    _userCoinPanel = userCoinPanel;
}

void LevelSuccessView::Inject(Engine::Di::Container& container) { container.Inject(*this, &LevelSuccessView::Installer); }

// The choice of buttons runs on each call, while the guard further down lets the listeners be
// added once.
void LevelSuccessView::Initialize() {
    ViewBase::Initialize();
    // Both conditions must hold. In group 2, level 3 swaps claim and no-thanks for the next
    // button; at level 4 the block is skipped and the active flags stay as they are.
    if (Publisher::Analytics::GetGroupForABTest(ConstValues::NextButtonAB) == 2 &&
        Helpers::BNUtils::GetLevelId() <= NextButtonLastLevel) {
        if (_nextButton) _nextButton->GetNode().SetActive(true);
        if (_noThanksButton) _noThanksButton->GetNode().SetActive(false);
        if (_claimButton) _claimButton->GetNode().SetActive(false);
    }
    // Without this guard a second Initialize would add the listeners again, and one press would
    // run its handler twice.
    if (_controlsWired) return;
    _controlsWired = true;
    if (_nextButton) _nextButton->OnClick.AddListener([this] { ContinueWithoutAdvert(); }, this);
    if (_noThanksButton) _noThanksButton->OnClick.AddListener([this] { ContinueWithoutAdvert(); }, this);
    if (_claimButton) _claimButton->OnClick.AddListener([this] { Claim(); }, this);
}

void LevelSuccessView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    // The base gets no callback because the timeline below runs `onComplete` itself, once its last
    // tween has ended.
    ViewBase::Open(delay, timeScale, nullptr);
    // Arms the payout for this opening. Left true from the previous one, it would make TakePayout
    // refuse all the controls.
    _paid = false;
    if (_ab1Panel) _ab1Panel->SetActive(true);
    ShowLevelId();

    Engine::Node* title = _title;
    Engine::Node* earning = _earningPanel;
    Engine::Node* claim = NodeOf(_claimButton);
    Engine::Node* next = NodeOf(_nextButton);
    Engine::Node* noThanks = NodeOf(_noThanksButton);
    Engine::UI::Text* noThanksText = noThanks ? noThanks->GetComponentInChildren<Engine::UI::Text>(true) : nullptr;
    SetScale(title, 0);
    SetScale(earning, 0);
    SetScale(claim, 0);
    SetScale(next, 0);
    // This button does not pop in: its text fades in instead. The scale has to go back to 1
    // because the previous Close shrank it to 0.
    SetScale(noThanks, 1);
    if (noThanksText) noThanksText->SetAlpha(0);
    // Its text is still transparent, so the button must not react until the timeline's completion
    // enables it. Claim is usable from the start and is switched on again here because Close
    // disables it.
    if (_noThanksButton) _noThanksButton->SetInteractable(false);
    if (_claimButton) _claimButton->SetInteractable(true);
    GetNode().SetActive(true);

    // A closing that is still running would animate the same scales, and its completion would hide
    // the screen just opened.
    _animSeq.Kill();
    _animSeq = Engine::Tweens::CreateSequence();
    if (title) _animSeq.Insert(0, ViewAnimations::PopIn(*title, timeScale));
    // At time scale 1 the earning panel starts at 0.2 and the buttons at 0.35. The no-thanks fade
    // runs from 3 to 3.3, so with that text present `onComplete` comes 3.3 s after the delay.
    if (earning) _animSeq.Insert(EarningDelay * timeScale, ViewAnimations::PopIn(*earning, timeScale));
    if (claim) _animSeq.Insert(ButtonsDelay * timeScale, ViewAnimations::PopIn(*claim, timeScale));
    if (next) _animSeq.Insert(ButtonsDelay * timeScale, ViewAnimations::PopIn(*next, timeScale));
    if (noThanksText)
        _animSeq.Insert(ViewAnimations::NoThanksWait * timeScale,
                        Helpers::UI::UITweens::DOFade(*noThanksText, 1.0f, NoThanksFade * timeScale));
    // The callbacks hold weak references because the view or the counter may be destroyed before
    // they run. If the view is gone, the caller's `onComplete` is dropped as well.
    const Engine::Weak<LevelSuccessView> self(this);
    // With the screen, after its delay: the payout counts up in front of the player.
    const Engine::Weak<Models::UserCoinPanel> counter(_userCoinPanel);
    _animSeq.OnStart([self, counter] {
        if (self && counter) counter->ShowUnder(self->GetNode());
    });
    _animSeq.SetDelay(delay).SetLink(*this).OnComplete([self, onComplete = std::move(onComplete)] {
        if (!self) return;
        if (self->_noThanksButton) self->_noThanksButton->SetInteractable(true);
        if (onComplete) onComplete();
    });

    // The multiplier panel reads the continuations when it is pressed, so it may start before the
    // level manager sets them.
    if (_ab1Panel)
        if (auto* panel = _ab1Panel->GetComponentInChildren<Models::SuccessAbPanel>(true)) panel->Show();
}

void LevelSuccessView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    // The opening is stopped first: its completion would enable the no-thanks button again in the
    // middle of the closing.
    _animSeq.Kill();
    if (_noThanksButton) _noThanksButton->SetInteractable(false);
    if (_claimButton) _claimButton->SetInteractable(false);

    _animSeq = Engine::Tweens::CreateSequence();
    if (_title) _animSeq.Insert(0, ShrinkOutBack(*_title, timeScale));
    if (_earningPanel) _animSeq.Insert(EarningDelay * timeScale, ShrinkOutBack(*_earningPanel, timeScale));
    if (Engine::Node* claim = NodeOf(_claimButton))
        _animSeq.Insert(ButtonsDelay * timeScale, ShrinkOutBack(*claim, timeScale));
    if (Engine::Node* next = NodeOf(_nextButton))
        _animSeq.Insert(ButtonsDelay * timeScale, ShrinkOutBack(*next, timeScale));
    // The no-thanks shrink keeps its own length whatever the time scale.
    if (Engine::Node* noThanks = NodeOf(_noThanksButton))
        _animSeq.Insert(ViewAnimations::NoThanksWait * timeScale, ViewAnimations::PopOut(*noThanks, 1));
    const Engine::Weak<LevelSuccessView> self(this);
    // With a no-thanks button present, Close(0, 0, ...) still hides the screen about 0.2 s later,
    // not within the call. The node is hidden before `onComplete` runs, so the callback finds the
    // screen already gone.
    _animSeq.SetDelay(delay).SetLink(*this).OnComplete([self, onComplete = std::move(onComplete)] {
        if (!self) return;
        self->GetNode().SetActive(false);
        if (onComplete) onComplete();
    });
}

// A second press during the closing, or one after another control has paid, stops at TakePayout.
void LevelSuccessView::ContinueWithoutAdvert() {
    if (!TakePayout()) return;
    // What the continuation spends (keys for the chest room) and the payout land in one write.
    Engine::KeyValueStore::Transaction oneWrite(Engine::PlayerPrefs::Store());
    // No callback is passed: the continuation runs right below, without waiting for the closing to
    // end.
    Close(0, 0, nullptr);
    // Runs before Pay, so the continuation still sees the finished level's id and the money
    // without the reward. After level 7 it reads 7, and Pay then stores 8.
    RunContinuation(_noThanksButtonClicked);
    Pay(LevelReward);
}

// Works in two stages: the press only asks for the advert, and the payout is taken in the advert's
// callback. An advert that pays nothing therefore leaves the other controls able to pay.
void LevelSuccessView::Claim() {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (_paid || !ads.IsRewardedAdAvailable()) return;
    // The advert may outlive the screen (and its scene).
    const Engine::Weak<LevelSuccessView> self(this);
    // The order of the tests matters: `rewarded` comes before TakePayout, so an unrewarded advert
    // does not use up the payout. TakePayout is needed despite the earlier `_paid` test, as
    // another control may have paid in the meantime.
    ads.ShowRewardedAd(ClaimPlacement, [self](bool rewarded) {
        LevelSuccessView* view = self.Get();
        if (!rewarded || !view || !view->TakePayout()) return;
        Engine::KeyValueStore::Transaction oneWrite(Engine::PlayerPrefs::Store());
        view->Close(0, 0, nullptr);
        RunContinuation(view->_claimButtonClicked);
        view->Pay(ClaimReward);
    });
}

// Tests and sets the flag in one step, so callers must act on the result and not call it just to
// look; IsPaid is for that. Open clears the flag again.
bool LevelSuccessView::TakePayout() {
    if (_paid) return false;
    _paid = true;
    return true;
}

// Does not look at `_paid` itself: call it only after TakePayout has returned true, or the level
// id advances twice.
void LevelSuccessView::Pay(int coins) {
    if (_coinFlight && _userCoinPanel) _coinFlight->Play(*_userCoinPanel);
    // The coins and the next level are one write: a kill between two would pay this level again.
    Engine::KeyValueStore::Transaction oneWrite(Engine::PlayerPrefs::Store());
    // The level id goes up even when there is no user data manager to take the coins.
    if (_userDataManager) _userDataManager->AddMoney(coins);
    Helpers::BNUtils::SetLevelId(Helpers::BNUtils::GetLevelId() + 1);
}

// The test matters because calling an empty std::function throws std::bad_function_call.
void LevelSuccessView::RunContinuation(const std::function<void()>& continuation) {
    if (!continuation) return;
    // A copy: the continuation may set the field it was read from.
    const std::function<void()> run = continuation;
    run();
}

// Called from Open, before any payout raises the id, so the heading names the level just finished.
// For level 12 it reads LEVEL 12 with COMPLETED on the line below.
void LevelSuccessView::ShowLevelId() {
    if (_levelIdText)
        _levelIdText->SetText("<size=100>LEVEL " + std::to_string(Helpers::BNUtils::GetLevelId()) +
                              "</size>\nCOMPLETED");
}

// The strings are the names under which the references are visited. "_claimButton" is also the
// text RoleOfButton compares, so change the two together.
void LevelSuccessView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_claimButton", _claimButton);
    Engine::Fields::Reference(visitor, "_nextButton", _nextButton);
    Engine::Fields::Reference(visitor, "_noThanksButton", _noThanksButton);
    Engine::Fields::Reference(visitor, "_levelIdText", _levelIdText);
    Engine::Fields::Reference(visitor, "_earningValueText", _earningValueText);
    Engine::Fields::Reference(visitor, "_title", _title);
    Engine::Fields::Reference(visitor, "_earningPanel", _earningPanel);
    Engine::Fields::Reference(visitor, "_ab1Panel", _ab1Panel);
    Engine::Fields::Reference(visitor, "_coinFlight", _coinFlight);
}

}  // namespace Game::UI::Views
