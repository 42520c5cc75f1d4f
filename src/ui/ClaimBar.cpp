// ClaimBar.cpp -- the needle's swing, its zones and the shared speed factor.
#include "ui/ClaimBar.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/RectTransform.h"

namespace Game::UI::Models {

// Static, so the speed-up carries over from one bar to the next and from scene to scene.
float ClaimBar::_speedMultiply = 1;

// Folds the angle to its distance from the middle, then tests the zones from the outside in. 345
// becomes 15 and gives 4; -20 becomes 340, then 20, and also gives 4. A border belongs to the
// lower multiplier: exactly 12 gives 4.
int ClaimBar::MultiplierForAngle(float degrees) {
    float a = std::fabs(std::fmod(degrees, 360.0f));
    if (degrees < 0 && a > 0) a = 360.0f - a;
    if (a > 90) a = std::fabs(a - 360.0f);
    if (a >= 40) return 2;
    if (a >= 27) return 3;
    if (a >= 12) return 4;
    return 5;
}

void ClaimBar::Start() { _evaluating = false; }

// Evaluation stays off during the first turn, so Value() keeps its earlier result until the needle
// reaches -SwingAngle.
void ClaimBar::StartBar() {
    _arrowAnimation.Kill();
    _evaluating = false;
    if (!_arrow) return;
    Engine::Node& arrow = _arrow->GetNode();
    const Engine::Weak<ClaimBar> self(this);
    _arrowAnimation = Engine::DOLocalRotate(arrow, {0, 0, -SwingAngle}, FirstTurnDuration * _speedMultiply);
    _arrowAnimation.SetEase(Engine::Ease::Linear).SetLink(*this).OnComplete([self] {
        ClaimBar* bar = self.Get();
        if (!bar || !bar->_arrow) return;
        bar->_evaluating = true;
        // A leg covers 100 degrees in 1 s and the first turn 50 in 0.5 s, so a needle starting
        // from the middle keeps one pace throughout.
        bar->_arrowAnimation = Engine::DOLocalRotate(bar->_arrow->GetNode(), {0, 0, SwingAngle}, LegDuration * _speedMultiply);
        bar->_arrowAnimation.SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Yoyo).SetLink(*bar);
    });
}

int ClaimBar::GetValue() {
    // The needle is stopped before the reading, so it stays on the zone that is paid.
    _arrowAnimation.Kill();
    _evaluating = false;
    Evaluate();
    // Two x5 in a row take the factor from 1 to 0.8 to 0.64. Call this once per take: a second
    // call on a needle resting on x5 speeds the bars up again, while Value() has no such effect.
    _speedMultiply = _value == 5 ? _speedMultiply * JackpotSpeedUp : 1.0f;
    return _value;
}

void ClaimBar::Update() {
    if (_evaluating) Evaluate();
}

void ClaimBar::LateUpdate() {
    // With a range of 400, a needle at -25 degrees puts the pointer at x = 200; its y is left as
    // it was.
    if (_pointer) _pointer->SetAnchoredPosition({-SignedAngle() / SwingAngle * _pointerRange, _pointer->AnchoredPosition().y});
}

void ClaimBar::Evaluate() {
    if (_arrow) _value = MultiplierForAngle(_arrow->GetNode().LocalEulerAngles().z);
}

float ClaimBar::SignedAngle() const {
    if (!_arrow) return 0;
    const float z = _arrow->GetNode().LocalEulerAngles().z;
    // Euler angles past 180 stand for negative turns: 310 becomes -50.
    return z > 180 ? z - 360 : z;
}

void ClaimBar::OnDestroy() { _arrowAnimation.Kill(); }

void ClaimBar::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_arrow", _arrow);
    Engine::Fields::Reference(visitor, "_pointer", _pointer);
    visitor.Visit("_pointerRange", _pointerRange);
}

}  // namespace Game::UI::Models
