// EventSystem.h -- routes the primary pointer to the UI: hit tests, press/release/click, drags.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/scene/WorldSystem.h"
#include "engine/ui/PointerEventData.h"

namespace Engine {
class Node;
class World;
}  // namespace Engine

namespace Engine::UI {

class Canvas;
class Graphic;

/// The world's UI input service: `world.GetSystem<EventSystem>()`. The input layer (and automation)
/// calls PointerDown / PointerMove / PointerUp with screen pixels (origin bottom-left, y up) in the
/// order they happen; handlers run inside those calls. One pointer (the primary one).
///
/// Hit testing takes the topmost raycast-target graphic under the point: canvases from the highest
/// sort order down, and inside a canvas the reverse of the draw order (last drawn is hit first).
/// Inactive nodes, disabled graphics, graphics with `raycastTarget` off and subtrees under a
/// CanvasGroup that does not block raycasts are skipped. Events then go to the nearest handler from
/// the hit node upwards (see PointerHandlers.h). Nothing here allocates per call.
class EventSystem final : public WorldSystem {
public:
    /// Pixels the pressed pointer must travel before a drag begins.
    static constexpr float DefaultDragThreshold = 10;

    explicit EventSystem(World& world);

    /// The screen in pixels, applied to every enabled canvas now and to canvases enabled later.
    /// Non-positive sizes are logged and ignored. Defaults to the reference resolution.
    void SetScreenSize(float width, float height);
    Vector2 ScreenSize() const { return _screenSize; }

    float DragThreshold() const { return _dragThreshold; }
    /// Pixels, at least 0.
    void SetDragThreshold(float pixels);

    /// Returns whether the press landed on the UI (a raycast target was hit), so the game's own tap
    /// and swipe code can ignore it. A press while one is held first releases the held one.
    bool PointerDown(Vector2 screenPosition);
    void PointerMove(Vector2 screenPosition);
    /// Returns whether the press that this release ends had landed on the UI. A release without a
    /// press does nothing and returns false.
    bool PointerUp(Vector2 screenPosition);

    /// The topmost raycast-target graphic at `screenPosition`, nullptr over no UI.
    Graphic* Raycast(Vector2 screenPosition) const;
    bool IsPointerOverUI(Vector2 screenPosition) const { return Raycast(screenPosition) != nullptr; }
    bool IsPressed() const { return _pressed; }
    /// The current press landed on the UI (false when nothing is pressed).
    bool PressStartedOnUI() const { return _pressed && _pressOnUI; }

    /// Enabled root canvases in draw order (lowest sort order first).
    const std::vector<Canvas*>& Canvases() const;

private:
    friend class Canvas;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void MarkOrderDirty() { _orderDirty = true; }
    /// Copies the live targets into the event data before a handler runs.
    void SyncTargets();

    Vector2 _screenSize;
    float _dragThreshold = DefaultDragThreshold;
    mutable std::vector<Canvas*> _canvases;
    mutable bool _orderDirty = false;

    PointerEventData _data;
    Vector2 _lastPosition;
    bool _pressed = false;
    bool _pressOnUI = false;
    bool _dragging = false;
    bool _clickEligible = false;
    Weak<Node> _pressTarget;
    Weak<Node> _clickTarget;
    Weak<Node> _dragTarget;
};

}  // namespace Engine::UI
