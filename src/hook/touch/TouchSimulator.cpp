// TouchSimulator.cpp -- the pointer turned into a single touch record, frame by frame.
#include "hook/touch/TouchSimulator.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/World.h"

namespace TouchSystem {

// Builds one touch record from the pointer and lets the inherited touch logic run on the same
// frame. Update must fill the record before calling the base Update, whose swipe test reads it
// through GetTouch; LateUpdate then passes it to ResetTouch.
Engine::Touch TouchSimulator::GetTouch(int) const { return _tempTouch; }

// Reads the live pointer, not the record, so it answers even when no touch is under way.
Engine::Vector2 TouchSimulator::GetTouchPosition(int) const {
    return GetWorld().GetSystem<Engine::PointerInput>().Pointer().Position();
}

// Cancelled, so a read before the first press does not look like a live touch.
void TouchSimulator::Awake() { _tempTouch = Engine::Touch{0, Engine::TouchPhase::Canceled, {}, {}}; }

void TouchSimulator::Update() {
    Simulate();
    TouchInteractor::Update();
}

void TouchSimulator::LateUpdate() { ResetTouch(_tempTouch); }

void TouchSimulator::Simulate() {
    const Engine::PointerState& pointer = GetWorld().GetSystem<Engine::PointerInput>().Pointer();
    const Engine::Vector2 position = pointer.Position();
    if (pointer.WentDown()) {
        _tempTouch.Phase = Engine::TouchPhase::Began;
        _tempTouch.Position = position;
        // A zero delta on press and release makes the swipe test see a slow frame, which resets
        // it.
        _tempTouch.DeltaPosition = Engine::Vector2::Zero();
    } else if (pointer.WentUp()) {
        _tempTouch.Phase = Engine::TouchPhase::Ended;
        _tempTouch.Position = position;
        _tempTouch.DeltaPosition = Engine::Vector2::Zero();
    } else if (pointer.IsDown()) {
        const bool still = (position - _lastMousePosition).SqrMagnitude() < SamePositionSqrPixels;
        _tempTouch.Phase = still ? Engine::TouchPhase::Stationary : Engine::TouchPhase::Moved;
        // Must come before Position is overwritten, or the delta would be zero.
        _tempTouch.DeltaPosition = position - _tempTouch.Position;
        _tempTouch.Position = position;
    }
    // Updated even while the pointer is up, so stillness is judged against the previous frame.
    _lastMousePosition = position;
}

}  // namespace TouchSystem
