// PointerInput.cpp -- applying queued pointer events once per frame.
#include "engine/input/PointerInput.h"

namespace Engine {

PointerInput::PointerInput(World&) { _queue.reserve(64); }

void PointerInput::Post(const PointerEvent& event) { _queue.push_back(event); }

void PointerInput::OnInput() {
    _state.BeginFrame();
    for (const PointerEvent& event : _queue) {
        switch (event.Type) {
            case PointerEventType::Down: _state.Press(event.Position); break;
            case PointerEventType::Move: _state.Move(event.Position); break;
            case PointerEventType::Up: _state.Release(event.Position); break;
        }
    }
    _queue.clear();
}

}  // namespace Engine
