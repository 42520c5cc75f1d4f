// PointerInput.cpp -- applying queued pointer events once per frame.
#include "engine/input/PointerInput.h"

#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

PointerInput::PointerInput(World& world) : _world(world) { _queue.reserve(64); }

void PointerInput::Post(const PointerEvent& event) { _queue.push_back(event); }

void PointerInput::OnInput() {
    _state.BeginFrame();
    // The interface sees every event first, whatever its source (window, touch, automation), so a press
    // on a button is known to be the interface's before the game looks at the pointer.
    if (!_ui) _ui = &_world.GetSystem<UI::EventSystem>();  // lives as long as the world
    UI::EventSystem& ui = *_ui;
    for (const PointerEvent& event : _queue) {
        switch (event.Type) {
            case PointerEventType::Down:
                _pressOverUI = ui.PointerDown(event.Position);
                _state.Press(event.Position);
                break;
            case PointerEventType::Move:
                ui.PointerMove(event.Position);
                _state.Move(event.Position);
                break;
            case PointerEventType::Up:
                ui.PointerUp(event.Position);
                _state.Release(event.Position);
                break;
        }
    }
    _queue.clear();
}

}  // namespace Engine
