// PointerState.cpp -- press and release edges of the primary pointer.
#include "engine/input/PointerState.h"

namespace Engine {

void PointerState::BeginFrame() {
    _wentDown = false;
    _wentUp = false;
}

void PointerState::Press(Vector2 position) {
    _position = position;
    if (_down) return;
    _down = true;
    _wentDown = true;
}

void PointerState::Move(Vector2 position) { _position = position; }

void PointerState::Release(Vector2 position) {
    _position = position;
    if (!_down) return;
    _down = false;
    _wentUp = true;
}

}  // namespace Engine
