// HitVignette.cpp -- the hit flash and the resting tint of the red screen frame.
#include "ui/HitVignette.h"

#include "engine/core/Object.h"
#include "engine/scene/Fields.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Game::UI::Models {

// Being dead wins over the share: a dead player rests at `_deadAlpha` whatever health is passed.
// The threshold itself counts as low, so a share of 0.25 gives `_lowHealthAlpha` and 0.26 gives 0.
float HitVignette::RestAlpha(float healthShare, bool dead) const {
    if (dead) return _deadAlpha;
    return healthShare <= LowShare ? _lowHealthAlpha : 0.0f;
}

void HitVignette::Flash(float healthShare, bool dead) {
    // The old fade has to stop before the jump, or it would go on writing its own alpha over the
    // flash.
    _fade.Kill();
    if (_group) _group->SetAlpha(_flashAlpha);
    FadeTo(RestAlpha(healthShare, dead), FadeDuration);
}

void HitVignette::Settle(float healthShare, bool dead) {
    _fade.Kill();
    FadeTo(RestAlpha(healthShare, dead), SettleDuration);
}

float HitVignette::Alpha() const { return _group ? _group->Alpha() : 0.0f; }

void HitVignette::FadeTo(float alpha, float duration) {
    if (!_group) return;
    // The tween's callbacks hold the group weakly: if it is destroyed during a fade, they read 0
    // and write nothing.
    const Engine::Weak<Engine::UI::CanvasGroup> group(_group);
    // Reading the current alpha lets a Settle in the middle of a flash carry on from there without
    // a jump.
    _fade = Engine::Tweens::To([group] { return group ? group->Alpha() : 0.0f; },
                               [group](float value) {
                                   if (group) group->SetAlpha(value);
                               },
                               alpha, duration);
    _fade.SetEase(Engine::Ease::InSine).SetLink(*this);
}

void HitVignette::OnDestroy() { _fade.Kill(); }

void HitVignette::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_group", _group);
    visitor.Visit("_flashAlpha", _flashAlpha);
    visitor.Visit("_lowHealthAlpha", _lowHealthAlpha);
    visitor.Visit("_deadAlpha", _deadAlpha);
}

}  // namespace Game::UI::Models
