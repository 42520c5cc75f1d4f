// LevelFailView.cpp -- the fail screen's timelines, the revive advert and the retry.
#include "ui/LevelFailView.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "publisher/AdManager.h"
#include "startup/BNUtils.h"
#include "ui/GameView.h"
#include "ui/UserCoinPanel.h"
#include "ui/ViewAnimations.h"

namespace Game::UI::Views {

namespace {
// A copy runs: the continuation may set the field it was read from.
void RunContinuation(const std::function<void()>& continuation) {
    // Calling an empty std::function throws, so a continuation nobody has set is skipped.
    if (!continuation) return;
    const std::function<void()> run = continuation;
    run();
}

void SetScale(Engine::Component* component, float scale) {
    if (component) component->GetNode().SetLocalScale({scale, scale, scale});
}
}  // namespace

// Only the references are stored here; the buttons are wired in Initialize, and the coin counter
// is not touched until Open's sequence starts.
void LevelFailView::Installer(GameView* gameView, Models::UserCoinPanel* userCoinPanel) {
    ViewBase::Installer(gameView);
    _userCoinPanel = userCoinPanel;
}

void LevelFailView::Inject(Engine::Di::Container& container) { container.Inject(*this, &LevelFailView::Installer); }

void LevelFailView::Initialize() {
    ViewBase::Initialize();
    // Initialize may be called again. Without this guard each button would get a second listener,
    // and one click on skip would ask for two adverts.
    if (_controlsWired) return;
    _controlsWired = true;
    if (_skipButton) _skipButton->OnClick.AddListener([this] { Revive(); }, this);
    if (_tryAgainButton) _tryAgainButton->OnClick.AddListener([this] { Retry(); }, this);
}

void LevelFailView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, nullptr);
    if (_levelIdText)
        _levelIdText->SetText("<size=100>LEVEL " + std::to_string(Helpers::BNUtils::GetLevelId()) + "</size>\nFAILED");
    // A timeline still running from an earlier Open or Close is stopped before the starting state
    // is set, or it would go on changing the same scales.
    _sequence.Kill();
    if (_backgroundImage) _backgroundImage->SetEnabled(false);
    // Zero scale keeps the title and buttons out of sight through the delay, while the node itself
    // is already active.
    if (_title) _title->SetLocalScale({0, 0, 0});
    SetScale(_skipButton, 0);
    SetScale(_tryAgainButton, 0);
    // The buttons stay off until the sequence completes, so a click during the pop-in does
    // nothing.
    SetButtonsEnabled(false);
    GetNode().SetActive(true);

    _sequence = Engine::Tweens::CreateSequence();
    if (_title) {
        const Engine::Weak<Engine::UI::Image> background(_backgroundImage);
        Engine::Tween title = ViewAnimations::PopIn(*_title, timeScale);
        // The background comes on when the title begins to pop in, not when Open is called, so
        // nothing darkens during the delay.
        title.OnStart([background] {
            if (background) background->SetEnabled(true);
        });
        _sequence.Insert(0, title);
    }
    // Start times are multiplied by `timeScale`, as in Close, so the spacing stretches with the
    // animation. With a `timeScale` of 0 the title and both buttons start at 0 together.
    if (_skipButton) _sequence.Insert(ReviveDelay * timeScale, ViewAnimations::PopIn(_skipButton->GetNode(), timeScale));
    if (_tryAgainButton)
        _sequence.Insert(TryAgainDelay * timeScale, ViewAnimations::PopIn(_tryAgainButton->GetNode(), timeScale));
    const Engine::Weak<LevelFailView> self(this);
    // Not before the delay: the counter comes with the screen, not with the moment of the failure.
    const Engine::Weak<Models::UserCoinPanel> counter(_userCoinPanel);
    _sequence.OnStart([self, counter] {
        if (self && counter) counter->ShowUnder(self->GetNode());
    });
    // The delay holds back the whole sequence. The caller's `onComplete` runs after the buttons
    // are enabled, so it finds a usable screen; if the view is gone by then, it is not called.
    _sequence.SetDelay(delay).SetLink(*this).OnComplete([self, onComplete = std::move(onComplete)] {
        if (!self) return;
        self->SetButtonsEnabled(true);
        if (onComplete) onComplete();
    });
}

void LevelFailView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    // Stopping the opening sequence also keeps its completion from enabling the buttons again
    // while the screen is closing.
    _sequence.Kill();
    SetButtonsEnabled(false);

    _sequence = Engine::Tweens::CreateSequence();
    if (_title) _sequence.Insert(0, ViewAnimations::PopOut(*_title, timeScale));
    if (_skipButton) _sequence.Insert(ReviveDelay * timeScale, ViewAnimations::PopOut(_skipButton->GetNode(), timeScale));
    if (_tryAgainButton)
        _sequence.Insert(TryAgainDelay * timeScale, ViewAnimations::PopOut(_tryAgainButton->GetNode(), timeScale));
    const Engine::Weak<LevelFailView> self(this);
    _sequence.SetDelay(delay).SetLink(*this).OnComplete([self, onComplete = std::move(onComplete)] {
        if (!self) return;
        // The node stays active until the pop-outs are over, since hiding it earlier would cut
        // them off. It is hidden before `onComplete`, so the caller can open the next screen over
        // a cleared one.
        self->GetNode().SetActive(false);
        if (onComplete) onComplete();
    });
}

// The fail screen stays open while the advert runs, and an advert that does not pay leaves it as
// it was, with retry still available.
void LevelFailView::Revive() {
    Publisher::AdManager& ads = Publisher::AdManager::Instance();
    if (!ads.IsRewardedAdAvailable()) return;
    const Engine::Weak<LevelFailView> self(this);
    ads.ShowRewardedAd(RevivePlacement, [self](bool rewarded) {
        LevelFailView* view = self.Get();
        // A screen already closed (the player chose to retry meanwhile) revives nobody.
        if (!rewarded || !view || !view->IsOpen) return;
        // Closing comes before the continuation, so that a continuation which opens this view
        // again is not undone by the Close. Retry keeps the same order.
        view->Close(0, 0, nullptr);
        RunContinuation(view->_skipButtonClickEvent);
    });
}

void LevelFailView::Retry() {
    // A click that arrives once the screen is closed is ignored, so the retry continuation does
    // not run a second time.
    if (!IsOpen) return;
    Close(0, 0, nullptr);
    RunContinuation(_tryAgainButtonEvent);
}

void LevelFailView::SetButtonsEnabled(bool enabled) {
    if (_skipButton) _skipButton->SetInteractable(enabled);
    if (_tryAgainButton) _tryAgainButton->SetInteractable(enabled);
}

// Only scene references are visited. The coin counter comes through the Installer, and the two
// button continuations are left out, so they have to be set from code.
void LevelFailView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_backgroundImage", _backgroundImage);
    Engine::Fields::Reference(visitor, "_title", _title);
    Engine::Fields::Reference(visitor, "_levelIdText", _levelIdText);
    Engine::Fields::Reference(visitor, "_skipButton", _skipButton);
    Engine::Fields::Reference(visitor, "_tryAgainButton", _tryAgainButton);
}

}  // namespace Game::UI::Views
