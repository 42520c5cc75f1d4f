// NewSkinUnlockedView.cpp -- the progress formula, the popup's timeline and its hand-over.
#include "ui/NewSkinUnlockedView.h"

#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "publisher/Analytics.h"
#include "startup/BNUtils.h"
#include "startup/ConstValues.h"
#include "ui/PopupSteps.h"

namespace Game::UI::Views {

// Works out how far the player is towards the next character and plays that as a filling bar
// before handing over to whatever follows. OpenPopup checks the test group: outside ShownGroup it
// runs the callback straight away, otherwise it stores it and calls Open. Open resets the bar,
// writes the percentage and builds the timeline; ContinueClicked closes the popup and runs the
// stored callback.
float NewSkinUnlockedView::ProgressFor(int levelId) {
    if (levelId <= 4) {
        const int quarters = levelId % 4;
        // Level 3 gives 0.75; level 4 leaves remainder 0, which stands for a full bar here, not an
        // empty one.
        return quarters == 0 ? 1.0f : static_cast<float>(quarters * 25) / 100.0f;
    }
    // Level 5 gives (0 + 1) * 20 = 20%, level 8 gives 80% and level 9 gives 100%.
    return static_cast<float>((levelId % 5 + 1) * 20) / 100.0f;
}

void NewSkinUnlockedView::OpenPopup(std::function<void()> closeCallback) {
    if (Publisher::Analytics::GetGroupForABTest(ConstValues::TripleRopeAB) != ShownGroup) {
        if (closeCallback) closeCallback();
        return;
    }
    CloseCallback = std::move(closeCallback);
    Open(0, 1, nullptr);
}

void NewSkinUnlockedView::Initialize() {
    ViewBase::Initialize();
    if (_controlsWired) return;
    _controlsWired = true;
    if (_continueButton) _continueButton->OnClick.AddListener([this] { ContinueClicked(); }, this);
}

void NewSkinUnlockedView::Open(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Open(delay, timeScale, nullptr);
    (void)onComplete;
    if (_fillImage) _fillImage->SetFillAmount(0);
    const float progress = ProgressFor(Helpers::BNUtils::GetLevelId());
    PopupSteps::Shrink({_title, _character, PopupSteps::NodeOf(_progressValue), PopupSteps::NodeOf(_continueButton)});
    // Rounded because fractions such as 0.6 have no exact float form, and a bare cast would cut a
    // product just under 60 to 59.
    if (_progressValue) _progressValue->SetText(std::to_string(static_cast<int>(std::lround(progress * 100))) + "%");
    GetNode().SetActive(true);

    _sequence.Kill();
    _sequence = Engine::Tweens::CreateSequence();
    PopupSteps::InsertPopIns(_sequence, {{_title, 0},
                                         {PopupSteps::NodeOf(_progressValue), ProgressValueDelay},
                                         {PopupSteps::NodeOf(_continueButton), ContinueDelay}});
    if (_character) {
        const Engine::Weak<Engine::UI::Image> fill(_fillImage);
        Engine::Tween grow = Engine::DOScale(*_character, 1.0f, CharacterGrow);
        // The fill starts when the growth ends, about 0.4 after the open, so the bar stays at 0
        // until then, and without a character it does not fill.
        grow.OnComplete([fill, progress] {
            if (!fill) return;
            Engine::Tween filling = Engine::Tweens::Float(0, progress, FillDuration, [fill](float value) {
                if (fill) fill->SetFillAmount(value);
            });
            // This tween is created outside _sequence, so it gets its own link, to the image it
            // fills.
            filling.SetEase(Engine::Ease::Linear).SetLink(*fill);
        });
        _sequence.Insert(CharacterDelay, grow);
    }
    _sequence.SetLink(*this);
}

void NewSkinUnlockedView::Close(float delay, float timeScale, std::function<void()> onComplete) {
    ViewBase::Close(delay, timeScale, nullptr);
    (void)onComplete;
    _sequence.Kill();
    GetNode().SetActive(false);
}

void NewSkinUnlockedView::ContinueClicked() {
    if (!IsOpen) return;
    Close(0, 1, nullptr);
    // A copy runs: what follows may open this popup again and replace the callback.
    const std::function<void()> next = CloseCallback;
    // The popup is already hidden when this runs, so whatever follows opens with it out of the
    // way. With an empty callback the button just closes.
    if (next) next();
}

void NewSkinUnlockedView::VisitFields(Engine::FieldVisitor& visitor) {
    ViewBase::VisitFields(visitor);
    Engine::Fields::Reference(visitor, "_title", _title);
    Engine::Fields::Reference(visitor, "_character", _character);
    Engine::Fields::Reference(visitor, "_fillImage", _fillImage);
    Engine::Fields::Reference(visitor, "_progressValue", _progressValue);
    Engine::Fields::Reference(visitor, "_continueButton", _continueButton);
}

}  // namespace Game::UI::Views
