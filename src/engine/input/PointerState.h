// PointerState.h -- the primary pointer (mouse button or first finger) as the game reads it in a frame.
#pragma once

#include "engine/math/Vector2.h"

namespace Engine {

/// Screen pixels, origin at the bottom-left, y up. WentDown and WentUp hold for the one frame in which
/// the press or release arrived; a press and release inside one frame show both, with IsDown false.
class PointerState {
public:
    bool IsDown() const { return _down; }
    bool WentDown() const { return _wentDown; }
    bool WentUp() const { return _wentUp; }
    /// Where the pointer is (or was last seen while up).
    Vector2 Position() const { return _position; }

    /// Forgets the previous frame's edges; called at the start of each frame's input phase.
    void BeginFrame();
    /// A press while already down only moves the pointer; a release while up only moves it.
    void Press(Vector2 position);
    void Move(Vector2 position);
    void Release(Vector2 position);

private:
    bool _down = false;
    bool _wentDown = false;
    bool _wentUp = false;
    Vector2 _position;
};

}  // namespace Engine
