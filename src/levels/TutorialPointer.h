// TutorialPointer.h -- the tutorial's animated hand: it presses on the man to tap, then drags the swipe.
#pragma once

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {
class Node;
}
namespace Engine::UI {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace Engine::UI

namespace Game::Tutorial {

/// On the pointer's node in the screen layout: a hand whose fingertip is the node's pivot, a ring that
/// ripples out of the fingertip, and a group that fades the whole. It follows a point of a scene node
/// (the enemy to tap, the man on the rope) every frame and loops one gesture there until told
/// otherwise. Hidden (its node inactive) until the first gesture and after Hide.
class TutorialPointer : public Engine::Component {
public:
    enum class Gesture { None, Tap, Swipe };

    /// Seconds of one press with its ripple, and of one swipe with its pause.
    static constexpr float TapPeriod = 1.2f;
    static constexpr float SwipePeriod = 1.6f;
    /// Reference units the fingertip travels in one swipe: sideways, a little up.
    static constexpr float SwipeX = 360;
    static constexpr float SwipeY = 140;

    /// Loops `gesture` at `local` in the frame of `target`; a null target hides the hand.
    void Show(Gesture gesture, Engine::Node* target, Engine::Vector3 local);
    void Hide();
    Gesture Current() const { return _gesture; }

    /// "_hand", "_ring", "_group".
    void VisitFields(Engine::FieldVisitor& visitor) override;

protected:
    void LateUpdate() override;

private:
    /// Where the followed point is on the canvas, in reference units from its bottom-left corner.
    bool TargetOnCanvas(Engine::Vector3& canvasPoint);
    void PoseTap(float phase);
    void PoseSwipe(float phase);

    Engine::UI::RectTransform* _hand = nullptr;
    Engine::UI::Image* _ring = nullptr;
    Engine::UI::CanvasGroup* _group = nullptr;
    Engine::Weak<Engine::Node> _target;
    Engine::Vector3 _local;
    Gesture _gesture = Gesture::None;
    float _time = 0;
    // Where the followed point is this frame; the gesture is drawn relative to it.
    Engine::Vector3 _anchor;
};

}  // namespace Game::Tutorial
