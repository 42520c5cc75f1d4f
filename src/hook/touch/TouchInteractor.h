// TouchInteractor.h -- per-touch phase events and a coarse four-way swipe event from the frame's touches.
#pragma once

#include <span>

#include "engine/core/Event.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "hook/touch/SwipeDirection.h"

namespace TouchSystem {

/// Every frame with at least one touch, raises the phase event of each touch in order, then runs the
/// swipe test on touch 0: a swipe is two consecutive fast frames (at least FastFrameSqrPixels of
/// movement each), its direction the movement between them. After a swipe the test stays closed until
/// a stationary, ended or cancelled phase re-opens it; a slow frame resets it. Only one finger is ever
/// reported (the touches follow the primary pointer), so touch 0 is the touch.
class TouchInteractor : public Engine::Component {
public:
    static constexpr float FastFrameSqrPixels = 80;

    virtual int TouchCount() const;
    /// Valid for the current frame.
    virtual std::span<const Engine::Touch> Touches() const;
    /// Touch 0 whatever the index; a blank cancelled record when there is no touch.
    virtual Engine::Touch GetTouch(int index) const;
    /// (0, 0) when there is no touch `index`.
    virtual Engine::Vector2 GetTouchPosition(int index) const;
    /// Canceled when there is no touch `index`.
    Engine::TouchPhase GetTouchState(int index) const;

    Engine::BasicEvent<Engine::Touch> OnTouchBeginEvent;
    Engine::BasicEvent<Engine::Touch> OnTouchMovedEvent;
    Engine::BasicEvent<Engine::Touch> OnTouchStationaryEvent;
    Engine::BasicEvent<Engine::Touch> OnTouchEndedEvent;
    Engine::BasicEvent<Engine::Touch> OnTouchCanceledEvent;
    Engine::BasicEvent<SwipeDirection> OnSwipeEvent;

protected:
    /// Brings up the touch source now, so a press in the first frame is not missed.
    void Awake() override;
    void Update() override;

private:
    void DispatchPhases();
    void DetectSwipe();

    bool _isSwiping = false;
    bool _isSwipeEnded = true;
    bool _eventSend = false;
    Engine::Vector2 _lastPosition;
};

}  // namespace TouchSystem
