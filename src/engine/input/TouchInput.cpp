// TouchInput.cpp -- turning the pointer's edges and movement into touch phases.
#include "engine/input/TouchInput.h"

#include "engine/input/PointerInput.h"
#include "engine/scene/World.h"

namespace Engine {

TouchInput::TouchInput(World& world) : _pointer(world.GetSystem<PointerInput>()) {}

void TouchInput::OnInput() {
    const PointerState& pointer = _pointer.Pointer();
    const Vector2 position = pointer.Position();
    if (pointer.WentDown()) {
        // A new press wins over the end still owed for a press and release of the previous frame.
        _endPending = pointer.WentUp() && !pointer.IsDown();
        _touch = Touch{0, TouchPhase::Began, position, Vector2::Zero()};
        _count = 1;
        return;
    }
    if (_endPending || pointer.WentUp()) {
        _endPending = false;
        _touch.DeltaPosition = position - _touch.Position;
        _touch.Phase = TouchPhase::Ended;
        _touch.Position = position;
        _count = 1;
        return;
    }
    if (pointer.IsDown()) {
        _touch.DeltaPosition = position - _touch.Position;
        _touch.Phase = _touch.DeltaPosition == Vector2::Zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        _touch.Position = position;
        _count = 1;
        return;
    }
    _count = 0;
}

}  // namespace Engine
