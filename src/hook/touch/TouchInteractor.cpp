// TouchInteractor.cpp -- phase dispatch and the two-fast-frames swipe test.
#include "hook/touch/TouchInteractor.h"

#include <cmath>

#include "engine/input/TouchInput.h"
#include "engine/scene/World.h"

namespace TouchSystem {

// Reads the frame's touches, raises one event per touch phase and then looks for a swipe. Dispatch
// runs before detection because stationary, ended and cancelled phases set _isSwipeEnded, which
// lets the swipe test run in that same frame. The swipe state carries over between frames, and a
// frame without touches leaves it as it was.
int TouchInteractor::TouchCount() const { return GetWorld().GetSystem<Engine::TouchInput>().TouchCount(); }

std::span<const Engine::Touch> TouchInteractor::Touches() const { return GetWorld().GetSystem<Engine::TouchInput>().Touches(); }

Engine::Touch TouchInteractor::GetTouch(int) const {
    const std::span<const Engine::Touch> touches = Touches();
    return touches.empty() ? Engine::Touch{} : touches[0];
}

Engine::Vector2 TouchInteractor::GetTouchPosition(int index) const {
    if (index < 0 || index >= TouchCount()) return Engine::Vector2::Zero();
    return Touches()[static_cast<size_t>(index)].Position;
}

Engine::TouchPhase TouchInteractor::GetTouchState(int index) const {
    if (index < 0 || index >= TouchCount()) return Engine::TouchPhase::Canceled;
    return Touches()[static_cast<size_t>(index)].Phase;
}

void TouchInteractor::Awake() { GetWorld().GetSystem<Engine::TouchInput>(); }

void TouchInteractor::Update() {
    if (TouchCount() <= 0) return;
    DispatchPhases();
    DetectSwipe();
}

void TouchInteractor::DispatchPhases() {
    for (const Engine::Touch& touch : Touches()) {
        switch (touch.Phase) {
            case Engine::TouchPhase::Began:
                OnTouchBeginEvent.Invoke(touch);
                break;
            case Engine::TouchPhase::Moved:
                OnTouchMovedEvent.Invoke(touch);
                break;
            case Engine::TouchPhase::Stationary:
                _isSwipeEnded = true;
                OnTouchStationaryEvent.Invoke(touch);
                break;
            case Engine::TouchPhase::Ended:
                _isSwipeEnded = true;
                OnTouchEndedEvent.Invoke(touch);
                break;
            case Engine::TouchPhase::Canceled:
                _isSwipeEnded = true;
                OnTouchCanceledEvent.Invoke(touch);
                break;
        }
    }
}

void TouchInteractor::DetectSwipe() {
    if (!_isSwipeEnded) return;
    // GetTouch is virtual, so a subclass can feed the test its own record.
    const Engine::Touch touch = GetTouch(0);
    // The limit is squared, about 8.9 pixels: a delta of (8, 4) gives 80 and is fast, (8, 3) gives
    // 73 and is slow.
    if (std::fabs(touch.DeltaPosition.SqrMagnitude()) < FastFrameSqrPixels) {
        _isSwiping = false;
        _eventSend = false;
        return;
    }
    // The first fast frame only stores the starting point; the direction needs a second position.
    if (!_isSwiping) {
        _isSwiping = true;
        _lastPosition = touch.Position;
        return;
    }
    // With no subscriber nothing is marked as sent, so one added mid-stroke can still get the
    // swipe, measured from the first fast frame.
    if (_eventSend || OnSwipeEvent.Count() == 0) return;
    const Engine::Vector2 d = touch.Position - _lastPosition;
    SwipeDirection direction;
    // The larger axis wins and a tie counts as vertical: (-12, 5) is Left, (10, 10) is Up.
    if (std::fabs(d.x) > std::fabs(d.y))
        direction = d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    else
        direction = d.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    OnSwipeEvent.Invoke(direction);
    // Two separate locks: a phase in DispatchPhases releases this one, while _eventSend needs a
    // slow frame, so another swipe waits for both.
    _isSwipeEnded = false;
    _eventSend = true;
}

}  // namespace TouchSystem
