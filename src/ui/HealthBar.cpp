// HealthBar.cpp -- the health fill, its colour, its number and the trail that follows a drop.
#include "ui/HealthBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Game::UI::Models {

// Turns a health value into a fill share, a blended colour and a rounded number, with a trail
// image that lags behind losses. Show sets everything at once; Drop moves the fill at once and
// slides the trail after it, or falls back to Show when the share has not fallen. Both record the
// share through SetFill for the next comparison. A full health of zero or less counts as an empty
// bar.
float HealthBar::ShareOf(float health, float fullHealth) {
    return fullHealth > 0 ? Engine::Mathf::Clamp01(health / fullHealth) : 0.0f;
}

void HealthBar::Show(float health, float fullHealth) {
    _trailTween.Kill();
    const float share = ShareOf(health, fullHealth);
    SetFill(share, health);
    SetTrail(share);
}

void HealthBar::Drop(float health, float fullHealth) {
    const float share = ShareOf(health, fullHealth);
    if (share >= _share) {
        Show(health, fullHealth);
        return;
    }
    // The trail starts from wherever it stands: a second hit mid-slide keeps the first one's loss.
    const float trailFrom = _trail ? std::max(_trail->FillAmount(), _share) : _share;
    // SetFill overwrites _share, so the trail's start has to be worked out before it. If the trail
    // stands at 0.6 when a hit takes the share from 0.5 to 0.3, it slides from 0.6.
    SetFill(share, health);
    _trailTween.Kill();
    SetTrail(trailFrom);
    if (!_trail) return;
    const Engine::Weak<Engine::UI::Image> trail(_trail);
    _trailTween = Engine::Tweens::To([trail] { return trail ? trail->FillAmount() : 0.0f; },
                                     [trail](float value) {
                                         if (trail) trail->SetFillAmount(value);
                                     },
                                     share, TrailDuration);
    _trailTween.SetDelay(TrailDelay).SetLink(*this);
}

void HealthBar::SetFill(float share, float health) {
    _share = share;
    if (_fill) {
        _fill->SetFillAmount(share);
        const float warmth = Engine::Mathf::InverseLerp(LowShare, LowShare + ColorBlend, share);
        _fill->SetColor(Engine::Color::Lerp(_lowColor, _fullColor, warmth));
    }
    // Rounds up so that a little health left does not read as 0: 0.2 shows 1. The small
    // subtraction absorbs float error, so 30.00001 shows 30 and not 31.
    const int value = static_cast<int>(std::ceil(std::max(health, 0.0f) - 1e-4f));
    if (_value && value != _shownValue) _value->SetText(std::to_string(value));
    _shownValue = value;
}

void HealthBar::SetTrail(float share) {
    if (_trail) _trail->SetFillAmount(share);
}

void HealthBar::OnDestroy() { _trailTween.Kill(); }

void HealthBar::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_fill", _fill);
    Engine::Fields::Reference(visitor, "_trail", _trail);
    Engine::Fields::Reference(visitor, "_value", _value);
    visitor.Visit("_fullColor", _fullColor);
    visitor.Visit("_lowColor", _lowColor);
}

}  // namespace Game::UI::Models
