// RateUsView.cpp -- lighting the stars, the store link, the thank-you and the timelines.
#include "ui/RateUsView.h"

#include "engine/core/Object.h"
#include "engine/platform/Links.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/PopupSteps.h"
#include "ui/SpriteSwatch.h"
#include "ui/ViewAnimations.h"

namespace Game::UI::Views {

namespace {
// Runs a star-rating popup from wiring to hiding. Initialize records how each star looks and
// attaches the click listeners, Open puts those looks back and builds the pop-in timeline, and a
// star click lights stars and then leads to Close, by way of the store link for a high rating.
// Open and Close share _sequence, and each kills the timeline before it and builds a new one.
constexpr float CloseButtonOpenDelay = 0.3f;
constexpr float RateCloseDelay = 0.1f;
constexpr float CloseButtonCloseDelay = 0.15f;
constexpr float ThanksGrow = 0.2f;

Engine::UI::Image* ImageOf(Engine::UI::Button* button) {
    return button ? button->GetNode().GetComponent<Engine::UI::Image>() : nullptr;
}
}  // namespace

void RateUsView::Initialize() {
    ViewBase::Initialize();
    // Past this point the work must happen once: a second run would add every listener again and
    // could record lit stars as the unlit look.
    if (_controlsWired) return;
    _controlsWired = true;
    _unlit.clear();
    for (Engine::UI::Button* star : _starButtons) {
        const Engine::UI::Image* image = ImageOf(star);
        // A star that is null or has no image still gets an empty entry, so that _unlit[i] keeps
        // belonging to _starButtons[i].
        _unlit.push_back(image ? Look{image->Sprite(), image->GetColor()} : Look{});
    }
    if (_closeButton) _closeButton->OnClick.AddListener([this] { CloseButtonClicked(); }, this);
    if (_rateButton) _rateButton->OnClick.AddListener([this] { RateUsButtonClicked(); }, this);
    // The index is copied into each listener, because i has moved on by the time a star is
    // clicked.
    for (size_t i = 0; i < _starButtons.size(); ++i)
        if (_starButtons[i])
            _starButtons[i]->OnClick.AddListener([this, index = static_cast<int>(i)] { StarClicked(index); }, this);
}

void RateUsView::StarClicked(int index) {
    if (!IsOpen || index < 0 || index >= static_cast<int>(_starButtons.size())) return;
    for (int i = 0; i <= index; ++i)
        if (Engine::UI::Image* image = ImageOf(_starButtons[i]))
            Helpers::UI::SpriteSwatch::Apply(*image, _starSprite, false);
    // With LastLowStar at 2, index 2 (the third star) goes on to the thank-you below, and index 3
    // takes the store path.
    if (index > LastLowStar) {
        // Open leaves the rate button at scale 0, so this is where it appears. The tween is
        // outside _sequence, so the Kill in Close does not reach it.
        if (_rateButton) ViewAnimations::PopIn(_rateButton->GetNode(), 1).SetLink(*this);
        RateUsButtonClicked();
        return;
    }
    // Close has no pop-out for the thank-you: it goes when the popup hides, and the next Open
    // shrinks it again.
    if (_thanksForRating) Engine::DOScale(*_thanksForRating, 1.0f, ThanksGrow).SetLink(*this);
    Close(0, 1, nullptr);
}

void RateUsView::RateUsButtonClicked() {
    if (!IsOpen) return;
    Close(0, 1, nullptr);
    Engine::Links::Open(Engine::LinkId::Store);
}

void RateUsView::CloseButtonClicked() {
    if (IsOpen) Close(0, 1, nullptr);
}

void RateUsView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, nullptr);
    (void)onComplete;
    _sequence.Kill();
    // No memory of an earlier rating: every open starts with unlit stars and no thank-you.
    for (size_t i = 0; i < _starButtons.size() && i < _unlit.size(); ++i)
        if (Engine::UI::Image* image = ImageOf(_starButtons[i])) {
            image->SetSprite(_unlit[i].Sprite);
            image->SetColor(_unlit[i].Tint);
        }
    // The rate button is shrunk here but left out of the pop-ins below.
    PopupSteps::Shrink({_title, PopupSteps::NodeOf(_rateButton), PopupSteps::NodeOf(_closeButton), _thanksForRating});
    for (Engine::UI::Button* star : _starButtons) PopupSteps::Shrink({PopupSteps::NodeOf(star)});
    GetNode().SetActive(true);
    _sequence = Engine::Tweens::CreateSequence();
    PopupSteps::InsertPopIns(_sequence, {{_title, 0}, {PopupSteps::NodeOf(_closeButton), CloseButtonOpenDelay}});
    // The delay grows with the index: a fifth star (i = 4) would start at 4 * 0.05 = 0.2.
    for (size_t i = 0; i < _starButtons.size(); ++i)
        PopupSteps::InsertPopIns(_sequence,
                                 {{PopupSteps::NodeOf(_starButtons[i]), static_cast<float>(i) * StarOpenStep}});
    _sequence.SetLink(*this);
}

void RateUsView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    (void)onComplete;
    _sequence.Kill();
    _sequence = Engine::Tweens::CreateSequence();
    PopupSteps::InsertPopOuts(_sequence, {{_title, 0},
                                          {PopupSteps::NodeOf(_rateButton), RateCloseDelay},
                                          {PopupSteps::NodeOf(_closeButton), CloseButtonCloseDelay}});
    // A fifth star would start at 4 * 0.02 = 0.08 and, with a 0.2 pop-out, end at 0.28, before the
    // popup hides.
    for (size_t i = 0; i < _starButtons.size(); ++i)
        PopupSteps::InsertPopOuts(_sequence,
                                  {{PopupSteps::NodeOf(_starButtons[i]), static_cast<float>(i) * StarCloseStep}});
    // Hidden once the close button has shrunk, whatever else is still going (0.35 after the start).
    const Engine::Weak<RateUsView> self(this);
    // The weak handle covers a view destroyed before the callback runs, and IsOpen is read at that
    // moment so that a popup opened again is not hidden.
    _sequence.InsertCallback(CloseButtonCloseDelay + ViewAnimations::PopDuration, [self] {
        if (self && !self->IsOpen) self->GetNode().SetActive(false);
    });
    _sequence.SetLink(*this);
}

void RateUsView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_title", _title);
    Engine::Fields::ReferenceList(visitor, "_starButtons", _starButtons);
    Engine::Fields::Reference(visitor, "_rateButton", _rateButton);
    Engine::Fields::Reference(visitor, "_closeButton", _closeButton);
    Engine::Fields::Reference(visitor, "_thanksForRating", _thanksForRating);
    Engine::Fields::Reference(visitor, "_starSprite", _starSprite);
}

}  // namespace Game::UI::Views
