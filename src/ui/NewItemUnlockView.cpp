// NewItemUnlockView.cpp -- the new item's picture and the popup's two sequences.
#include "ui/NewItemUnlockView.h"

#include "engine/core/Object.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/PopupSteps.h"
#include "ui/SpriteSwatch.h"

namespace Game::UI::Views {

// Puts a new item's picture into the popup and plays its pop-in and pop-out. The two picture
// overloads set the icon and then call the three-argument Open, which builds the opening timeline;
// Close builds the closing one and switches the node off only when that has ended. Both share
// _viewSequence, so starting one stops the other. Initialize attaches the continue button, which
// leads to Close.
void NewItemUnlockView::Open(const Engine::UI::Image* sprite) {
    if (_watchIcon && sprite) {
        Helpers::UI::SpriteSwatch::Apply(*_watchIcon, sprite, false);
        _watchIcon->SetIcon(sprite->GetIcon());
    }
    Open(0, 1, nullptr);
}

void NewItemUnlockView::Open(const std::string& sprite) {
    if (_watchIcon && !sprite.empty()) _watchIcon->SetSprite(sprite);
    Open(0, 1, nullptr);
}

void NewItemUnlockView::Initialize() {
    ViewBase::Initialize();
    if (_controlsWired) return;
    _controlsWired = true;
    if (_continueButton) _continueButton->OnClick.AddListener([this] { ContinueClicked(); }, this);
}

void NewItemUnlockView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    // The caller's onComplete is dropped here and in Close; the base gets null instead.
    ViewBase::Open(delay, timeScale, nullptr);
    (void)onComplete;
    // A closing timeline may still be running, and its end would switch off the popup that is
    // opening now.
    _viewSequence.Kill();
    Engine::Node* icon = PopupSteps::NodeOf(_watchIcon);
    Engine::Node* next = PopupSteps::NodeOf(_continueButton);
    PopupSteps::Shrink({_title, icon, _light, next});
    _viewSequence = Engine::Tweens::CreateSequence();
    GetNode().SetActive(true);
    PopupSteps::InsertPopIns(_viewSequence,
                             {{_title, 0}, {icon, IconDelay}, {_light, LightDelay}, {next, ContinueDelay}});
    _viewSequence.SetLink(*this);
}

void NewItemUnlockView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    (void)onComplete;
    _viewSequence.Kill();
    Engine::Node* icon = PopupSteps::NodeOf(_watchIcon);
    Engine::Node* next = PopupSteps::NodeOf(_continueButton);
    _viewSequence = Engine::Tweens::CreateSequence();
    PopupSteps::InsertPopOuts(_viewSequence,
                              {{_title, 0}, {icon, IconDelay}, {_light, LightDelay}, {next, ContinueDelay}});
    // The node has to stay active until the pop-outs finish, so hiding waits for the end of the
    // timeline; the weak reference covers a popup destroyed before that.
    const Engine::Weak<NewItemUnlockView> self(this);
    _viewSequence.SetLink(*this).OnComplete([self] {
        if (self) self->GetNode().SetActive(false);
    });
}

void NewItemUnlockView::ContinueClicked() {
    if (IsOpen) Close(0, 1, nullptr);
}

void NewItemUnlockView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_title", _title);
    Engine::Fields::Reference(visitor, "_light", _light);
    Engine::Fields::Reference(visitor, "_watchIcon", _watchIcon);
    Engine::Fields::Reference(visitor, "_continueButton", _continueButton);
}

}  // namespace Game::UI::Views
