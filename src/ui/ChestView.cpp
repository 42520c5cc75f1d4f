// ChestView.cpp -- the chest popup's opening timeline and its two buttons' roles.
#include "ui/ChestView.h"

#include "engine/di/Container.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/GameView.h"
#include "ui/UITweens.h"
#include "ui/UserCoinPanel.h"
#include "ui/ViewAnimations.h"

namespace Game::UI::Views {

namespace {
// Zero scale is the hidden state the pop-in grows from; a part the layout lacks is skipped.
void Shrink(Engine::Node* node) {
    if (node) node->SetLocalScale({0, 0, 0});
}
Engine::UI::Text* TextOf(Engine::UI::Button* button) {
    return button ? button->GetNode().GetComponentInChildren<Engine::UI::Text>(true) : nullptr;
}
}  // namespace

// Inject hands over this installer alone, so the game view has to be passed on to the base here.
void ChestView::Installer(GameView* gameView, Models::UserCoinPanel* userCoinPanel) {
    ViewBase::Installer(gameView);
    _userCoinPanel = userCoinPanel;
}

// The coin panel may be missing from the scene, which is why Open checks it for null.
void ChestView::Inject(Engine::Di::Container& container) {
    container.InjectAllowingMissing(*this, &ChestView::Installer);
}

// The time scale and the completion callback are unnamed because they are ignored: the base gets 1
// and null, so a caller must not wait for onComplete.
void ChestView::Open(float delay, float, std::function<void()>) {
    // The chest that opens this popup wires the buttons afresh: nothing of the last chest may stay.
    if (RewardedButton) RewardedButton->OnClick.RemoveAllListeners();
    if (NoThanksButton) NoThanksButton->OnClick.RemoveAllListeners();
    ViewBase::Open(delay, 1, nullptr);
    GetNode().SetActive(true);
    if (_userCoinPanel) _userCoinPanel->ShowUnder(GetNode());

    Engine::Node* rewarded = RewardedButton ? &RewardedButton->GetNode() : nullptr;
    // The popup is already active while the sequence waits out `delay`, so its parts are hidden
    // now and not by the timeline.
    Shrink(_title);
    Shrink(_earningPanel);
    Shrink(rewarded);
    Engine::UI::Text* noThanksText = TextOf(NoThanksButton);
    if (NoThanksButton) NoThanksButton->SetInteractable(false);
    if (noThanksText) noThanksText->SetAlpha(0);

    // A timeline left from an earlier opening would still reach its callback and enable the
    // no-thanks button too early.
    _sequence.Kill();
    _sequence = Engine::Tweens::CreateSequence();
    // Insert places each piece at a fixed time, so the pieces overlap and a missing one does not
    // shift the others.
    if (_title) _sequence.Insert(0, ViewAnimations::PopIn(*_title, 1));
    if (_earningPanel) _sequence.Insert(EarningDelay, ViewAnimations::PopIn(*_earningPanel, 1));
    if (rewarded) _sequence.Insert(ButtonDelay, ViewAnimations::PopIn(*rewarded, 1));
    if (noThanksText) _sequence.Insert(NoThanksWait, Helpers::UI::UITweens::DOFade(*noThanksText, 1, NoThanksFade));
    const Engine::Weak<ChestView> self(this);
    // The button wakes when its text is fully visible, at 3.0 + 0.2 = 3.2 s; with a delay of 0.5
    // that is 3.7 s after Open.
    _sequence.InsertCallback(NoThanksWait + NoThanksFade, [self] {
        if (self && self->NoThanksButton) self->NoThanksButton->SetInteractable(true);
    });
    _sequence.SetDelay(delay).SetLink(*this);
}

void ChestView::Close(float delay, float, std::function<void()>) {
    ViewBase::Close(delay, 1, nullptr);
    // Stops a pending callback from enabling the no-thanks button on a closed popup.
    _sequence.Kill();
    GetNode().SetActive(false);
}

// The match is on the exact name; every other element, "NoThanksButton" included, counts as Plain.
ButtonRole ChestView::RoleOfButton(std::string_view element) const {
    return element == "RewardedButton" ? ButtonRole::Advert : ButtonRole::Plain;
}

void ChestView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_title", _title);
    Engine::Fields::Reference(visitor, "_earningPanel", _earningPanel);
    Engine::Fields::Reference(visitor, "RewardedButton", RewardedButton);
    Engine::Fields::Reference(visitor, "NoThanksButton", NoThanksButton);
}

}  // namespace Game::UI::Views
