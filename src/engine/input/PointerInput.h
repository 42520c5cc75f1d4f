// PointerInput.h -- the world's pointer: events from the platform or a script, applied at the start of a frame.
#pragma once

#include <vector>

#include "engine/input/PointerState.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class World;
namespace UI {
class EventSystem;
}

enum class PointerEventType { Down, Move, Up };

/// Screen pixels, origin at the bottom-left, y up.
struct PointerEvent {
    PointerEventType Type = PointerEventType::Move;
    Vector2 Position;
};

/// A world system. The window back end posts what SDL reports; headless runs and automation post
/// scripted events the same way, so the game cannot tell them apart. Events posted between frames are
/// applied in order in the next frame's input phase.
class PointerInput final : public WorldSystem {
public:
    explicit PointerInput(World& world);

    /// Queues an event for the next frame; any time, from the thread that runs the world.
    void Post(const PointerEvent& event);
    void Press(Vector2 position) { Post({PointerEventType::Down, position}); }
    void Move(Vector2 position) { Post({PointerEventType::Move, position}); }
    void Release(Vector2 position) { Post({PointerEventType::Up, position}); }

    /// The primary pointer as of this frame.
    const PointerState& Pointer() const { return _state; }
    /// Whether the interface took the latest press (a button, a menu's tap area): the game's own tap
    /// handling ignores such presses.
    bool PressWasOverUI() const { return _pressOverUI; }

    void OnInput() override;

private:
    World& _world;
    UI::EventSystem* _ui = nullptr;
    std::vector<PointerEvent> _queue;
    PointerState _state;
    bool _pressOverUI = false;
};

}  // namespace Engine
