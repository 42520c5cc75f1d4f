// PointerEventData.h -- what a pointer handler is told about the press, move or release it receives.
#pragma once

#include "engine/math/Vector2.h"

namespace Engine {
class Node;
}

namespace Engine::UI {

class Graphic;

/// Filled by the EventSystem for the duration of one handler call; do not keep the pointers. Positions
/// are screen pixels, origin bottom-left, y up.
struct PointerEventData {
    Vector2 Position;
    /// Movement since the previous pointer event.
    Vector2 Delta;
    /// Where the current press went down.
    Vector2 PressPosition;
    /// The topmost raycast-target graphic under Position (nullptr over no UI).
    Graphic* Hit = nullptr;
    /// The node receiving the press (the handler of the down event), nullptr when none.
    Node* PressTarget = nullptr;
    /// The node receiving drag events, nullptr when none.
    Node* DragTarget = nullptr;
    /// A drag has begun and not ended.
    bool Dragging = false;
};

}  // namespace Engine::UI
