// TutorialPointer.cpp -- following the man on screen and posing the hand for the tap and the swipe.
#include "levels/TutorialPointer.h"

#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Game::Tutorial {

namespace {

// Reference units the hand rests away from the fingertip's spot between presses: below and right, where
// it comes from.
constexpr float LiftX = 26;
constexpr float LiftY = -44;
// The ripple grows from this scale of the ring to the next while it fades from RingAlpha.
constexpr float RingFrom = 1.2f;
constexpr float RingTo = 6.0f;
constexpr float RingAlpha = 0.85f;
// A pressing finger is a little smaller.
constexpr float PressScale = 0.9f;

/// 0 before `from`, 1 after `to`, eased in between.
float Window(float phase, float from, float to, Engine::Ease ease = Engine::Ease::OutQuad) {
    return Engine::Evaluate(ease, (phase - from) / (to - from));
}

void Place(Engine::UI::RectTransform& rect, Engine::Vector3 at, float scale) {
    rect.SetAnchoredPosition({at.x, at.y});
    rect.GetNode().SetLocalScale({scale, scale, scale});
}

}  // namespace

void TutorialPointer::Show(Gesture gesture, Engine::Node* target, Engine::Vector3 local) {
    _target = target;
    _local = local;
    _gesture = target ? gesture : Gesture::None;
    _time = 0;
    if (_gesture == Gesture::None) {
        Hide();
        return;
    }
    GetNode().SetActive(true);
    LateUpdate();  // posed before the frame is drawn
}

void TutorialPointer::Hide() {
    _gesture = Gesture::None;
    _target = nullptr;
    GetNode().SetActive(false);
}

void TutorialPointer::VisitFields(Engine::FieldVisitor& visitor) {
    Engine::Fields::Reference(visitor, "_hand", _hand);
    Engine::Fields::Reference(visitor, "_ring", _ring);
    Engine::Fields::Reference(visitor, "_group", _group);
}

void TutorialPointer::LateUpdate() {
    if (_gesture == Gesture::None) return;
    if (!TargetOnCanvas(_anchor)) {
        // Gone (destroyed, or behind the camera): nothing to point at.
        if (!_target) Hide();
        else if (_group) _group->SetAlpha(0);
        return;
    }
    if (_gesture == Gesture::Tap) PoseTap(std::fmod(_time, TapPeriod) / TapPeriod);
    else PoseSwipe(std::fmod(_time, SwipePeriod) / SwipePeriod);
    _time += GetWorld().GetTime().DeltaTime();
}

bool TutorialPointer::TargetOnCanvas(Engine::Vector3& canvasPoint) {
    const Engine::Node* target = _target.Get();
    const Engine::Camera* camera = Engine::Camera::Main();
    const auto* canvas = GetNode().GetComponentInParent<Engine::UI::Canvas>();
    if (!target || !camera || !canvas || canvas->ScaleFactor() <= 0) return false;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(target->TransformPoint(_local));
    if (screen.z <= 0) return false;
    canvasPoint = {screen.x / canvas->ScaleFactor(), screen.y / canvas->ScaleFactor(), 0};
    return true;
}

void TutorialPointer::PoseTap(float phase) {
    // Come down onto the man, hold, ripple, lift off again.
    const float down = phase < 0.5f ? Window(phase, 0.05f, 0.3f) : 1 - Window(phase, 0.6f, 0.85f, Engine::Ease::InOutQuad);
    if (_group) _group->SetAlpha(1);
    if (_hand)
        Place(*_hand, _anchor + Engine::Vector3{LiftX, LiftY, 0} * (1 - down), 1 - (1 - PressScale) * down);
    if (_ring) {
        const float ripple = Window(phase, 0.3f, 0.8f, Engine::Ease::OutSine);
        const bool rippling = phase >= 0.3f && phase < 0.8f;
        if (auto* rect = _ring->GetRectTransform()) Place(*rect, _anchor, RingFrom + (RingTo - RingFrom) * ripple);
        _ring->SetAlpha(rippling ? RingAlpha * (1 - ripple) : 0);
    }
}

void TutorialPointer::PoseSwipe(float phase) {
    // Press on the man, drag across, let go and fade; a short pause before the next stroke.
    const float travel = Window(phase, 0.2f, 0.65f, Engine::Ease::InOutSine);
    const float alpha = Window(phase, 0.0f, 0.12f) * (1 - Window(phase, 0.68f, 0.8f));
    if (_group) _group->SetAlpha(alpha);
    if (_hand) Place(*_hand, _anchor + Engine::Vector3{SwipeX, SwipeY, 0} * travel, PressScale);
    if (_ring) _ring->SetAlpha(0);
}

}  // namespace Game::Tutorial
