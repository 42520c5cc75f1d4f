// ButtonSlideAnim.cpp -- the endless sweep of the highlight.
#include "ui/ButtonSlideAnim.h"

#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"
#include "startup/BNUtils.h"
#include "ui/UITweens.h"

namespace Helpers::UI {

// Killing the old tween first keeps a repeated enable from leaving two tweens moving the same
// highlight.
void ButtonSlideAnim::OnEnable() {
    _animation.Kill();
    if (!_button || !_animatedObject) {
        BNUtils::Log(*this, "_button and _animatedObject must both be set", this);
        return;
    }
    // For a button 300 wide, halfWidth is 150, so the highlight runs from -200 to 200.
    const float halfWidth = _button->Size().x / 2;
    _animatedObject->SetAnchoredPosition({-Margin - halfWidth, 0});
    _animation = UITweens::DOAnchorPos(*_animatedObject, {halfWidth + Margin, 0}, SweepDuration);
    // Restart jumps back to the left end for each pass, where Yoyo would sweep the highlight back
    // again.
    _animation.SetLoops(-1, Engine::LoopType::Restart).SetLink(*this);
}

void ButtonSlideAnim::OnDisable() { _animation.Kill(); }

void ButtonSlideAnim::OnDestroy() { _animation.Kill(); }

void ButtonSlideAnim::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_button", _button);
    Engine::Fields::Reference(visitor, "_animatedObject", _animatedObject);
}

}  // namespace Helpers::UI
