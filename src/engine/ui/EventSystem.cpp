// EventSystem.cpp -- hit testing over the canvases and the press / click / drag state machine.
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine::UI {

namespace {

/// The last-drawn hit graphic of a subtree: children from last to first, then the node's own
/// graphics from last to first (a node draws before its children).
Graphic* HitInSubtree(const Node& node, Vector2 point) {
    // Checking only the node's own flag is enough below the starting node, because the recursion
    // never enters the children of an inactive one.
    if (!node.ActiveSelf()) return nullptr;
    const size_t componentCount = node.ComponentCount();
    // This runs before children and graphics are tried, so one enabled group with BlocksRaycasts
    // off hides the node's own graphics and its whole subtree from the pointer.
    for (size_t i = 0; i < componentCount; ++i)
        if (auto* group = dynamic_cast<const CanvasGroup*>(node.ComponentAt(i));
            group && group->Enabled() && !group->BlocksRaycasts())
            return nullptr;
    // The index is tested and then decremented, so the unsigned counter visits count - 1 down to 0
    // and an empty list skips the loop.
    for (size_t i = node.ChildCount(); i-- > 0;)
        if (Graphic* hit = HitInSubtree(*node.Child(i), point)) return hit;
    for (size_t i = componentCount; i-- > 0;)
        if (auto* graphic = dynamic_cast<Graphic*>(node.ComponentAt(i));
            graphic && graphic->Enabled() && graphic->RaycastTarget() && graphic->HitTest(point))
            return graphic;
    return nullptr;
}

// Disabled or inactive handlers do not count, so FindHandlerNode passes over such a node and goes
// on to its parent.
template <class Handler>
bool HasHandler(const Node& node) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* component = node.ComponentAt(i);
        if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component)) return true;
    }
    return false;
}

/// The nearest node from `start` upwards with an active, enabled Handler.
template <class Handler>
Node* FindHandlerNode(Node* start) {
    for (Node* node = start; node; node = node->Parent())
        if (HasHandler<Handler>(*node)) return node;
    return nullptr;
}

/// Calls `call` on every active, enabled Handler of `node`, re-checking between calls because a
/// handler may deactivate, disable or unload what comes next.
template <class Handler, class Call>
void Send(Node* node, Call call) {
    // A handler may destroy the node, so the weak handle is tested before `node` is touched again,
    // and the component count is read afresh on each pass because the list may shrink.
    const Weak<Node> alive(node);
    for (size_t i = 0; alive && i < node->ComponentCount(); ++i) {
        Component* component = node->ComponentAt(i);
        if (!component->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<Handler*>(component)) call(*handler);
    }
}

}  // namespace

EventSystem::EventSystem(World&) : _screenSize(Canvas::DefaultReferenceResolution) {}

void EventSystem::SetScreenSize(float width, float height) {
    // Written as a negated comparison so that NaN is rejected together with zero and negative
    // sizes.
    if (!(width > 0) || !(height > 0)) {
        Log::Error("EventSystem::SetScreenSize: " + std::to_string(width) + " x " + std::to_string(height) +
                   " ignored (the screen needs a positive size)");
        return;
    }
    _screenSize = {width, height};
    for (Canvas* canvas : _canvases) canvas->SetScreenSize(width, height);
}

// Negative and NaN thresholds become 0, with which the first real movement starts a drag.
void EventSystem::SetDragThreshold(float pixels) { _dragThreshold = pixels > 0 ? pixels : 0; }

// --- canvases -------------------------------------------------------------------------------------

void EventSystem::AddCanvas(Canvas& canvas) {
    // A canvas may be listed once only: RemoveCanvas erases by address and a second entry would be
    // searched twice.
    assert(std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end());
    _canvases.push_back(&canvas);
    // The canvas gets the current screen size here, since SetScreenSize reaches only the canvases
    // already in the list.
    canvas.SetScreenSize(_screenSize.x, _screenSize.y);
    _orderDirty = true;
}

// Erasing keeps the relative order of the rest, so a sorted list needs no new sort.
void EventSystem::RemoveCanvas(Canvas& canvas) { std::erase(_canvases, &canvas); }

// Sorts lazily: changes only set the dirty flag, and the first reader afterwards pays for the
// sort, which is why the list and the flag are mutable.
const std::vector<Canvas*>& EventSystem::Canvases() const {
    if (_orderDirty) {
        // Insertion sort: stable (equal orders keep the enabling order) and needs no buffer.
        for (size_t i = 1; i < _canvases.size(); ++i) {
            Canvas* moving = _canvases[i];
            size_t j = i;
            // Only strictly greater orders are shifted. With orders 0, 5, 0 the last canvas moves
            // ahead of the 5 but stays behind the first 0.
            for (; j > 0 && _canvases[j - 1]->SortOrder() > moving->SortOrder(); --j) _canvases[j] = _canvases[j - 1];
            _canvases[j] = moving;
        }
        _orderDirty = false;
    }
    return _canvases;
}

Graphic* EventSystem::Raycast(Vector2 screenPosition) const {
    const std::vector<Canvas*>& canvases = Canvases();
    // The list is in draw order, so walking it backwards meets the topmost canvas first and the
    // first hit wins.
    for (size_t i = canvases.size(); i-- > 0;)
        if (Graphic* hit = HitInSubtree(canvases[i]->GetNode(), screenPosition)) return hit;
    return nullptr;
}

// --- pointer --------------------------------------------------------------------------------------

void EventSystem::SyncTargets() {
    // The event data holds plain pointers while the system keeps weak ones. Copying just before
    // each Send lets handlers see the targets as they are now, after whatever earlier handlers
    // destroyed.
    _data.PressTarget = _pressTarget.Get();
    _data.DragTarget = _dragTarget.Get();
    _data.Dragging = _dragging;
}

bool EventSystem::PointerDown(Vector2 screenPosition) {
    // The held press is released where the pointer was last seen, so its handlers get a zero
    // delta, and this happens before the new position is stored.
    if (_pressed) PointerUp(_lastPosition);

    _data.Delta = screenPosition - _lastPosition;
    _data.Position = screenPosition;
    _data.PressPosition = screenPosition;
    _lastPosition = screenPosition;
    _data.Hit = Raycast(screenPosition);
    Node* hitNode = _data.Hit ? &_data.Hit->GetNode() : nullptr;

    // The whole press state, targets included, is set before any handler runs, because
    // OnPointerDown may itself call back into the pointer methods.
    _pressed = true;
    _pressOnUI = hitNode != nullptr;
    _dragging = false;
    _clickEligible = true;
    Node* pressHandler = FindHandlerNode<IPointerDownHandler>(hitNode);
    Node* clickHandler = FindHandlerNode<IPointerClickHandler>(hitNode);
    // Without a press handler the click handler owns the press, so it still hears the release.
    _pressTarget = pressHandler ? pressHandler : clickHandler;
    _clickTarget = clickHandler;
    _dragTarget = FindHandlerNode<IDragHandler>(hitNode);

    // Copied before the send, as a handler that starts another press would overwrite the member
    // and change the answer for this one.
    const bool onUI = _pressOnUI;
    if (pressHandler) {
        SyncTargets();
        Send<IPointerDownHandler>(pressHandler, [this](IPointerDownHandler& h) { h.OnPointerDown(_data); });
    }
    return onUI;
}

void EventSystem::PointerMove(Vector2 screenPosition) {
    _data.Delta = screenPosition - _lastPosition;
    _data.Position = screenPosition;
    _lastPosition = screenPosition;
    // Without a press only the position and delta are tracked; no hit test is made and no handler
    // runs.
    if (!_pressed) return;
    // The hit follows the pointer during a press, but the press, click and drag targets stay those
    // chosen in PointerDown.
    _data.Hit = Raycast(screenPosition);

    Node* drag = _dragTarget.Get();
    if (drag && !_dragging) {
        const float travelled = (screenPosition - _data.PressPosition).SqrMagnitude();
        // Squared lengths avoid a square root: with a threshold of 10, a move of (6, 8) gives 36 +
        // 64 = 100 and starts the drag. The test against 0 keeps a motionless pointer from
        // dragging when the threshold is 0.
        if (travelled > 0 && travelled >= _dragThreshold * _dragThreshold) {
            _dragging = true;
            // Dragging something else (a list under a button) cancels the press: no click follows.
            Node* press = _pressTarget.Get();
            // When the same node handles both press and drag, the press is kept and a click may
            // still follow the drag.
            if (press != drag) {
                _clickEligible = false;
                if (press) {
                    SyncTargets();
                    Send<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
                }
                // Cleared so that PointerUp does not send this node a second OnPointerUp.
                _pressTarget.Reset();
            }
            // Fetched again because the OnPointerUp handlers above may have destroyed the drag
            // node or ended the press.
            if ((drag = _dragTarget.Get())) {
                SyncTargets();
                Send<IDragHandler>(drag, [this](IDragHandler& h) { h.OnBeginDrag(_data); });
            }
        }
    }
    // Also runs in the move that began the drag, so OnBeginDrag is followed at once by a first
    // OnDrag, unless a handler ended the drag in between.
    if (_dragging && (drag = _dragTarget.Get())) {
        SyncTargets();
        Send<IDragHandler>(drag, [this](IDragHandler& h) { h.OnDrag(_data); });
    }
}

bool EventSystem::PointerUp(Vector2 screenPosition) {
    _data.Delta = screenPosition - _lastPosition;
    _data.Position = screenPosition;
    _lastPosition = screenPosition;
    if (!_pressed) return false;
    // Snapshot the press: a handler below may start a new one.
    const bool onUI = _pressOnUI;
    const bool clickEligible = _clickEligible;
    const bool dragging = _dragging;
    const Weak<Node> clickTarget = _clickTarget;
    const Weak<Node> dragTarget = _dragTarget;
    // Cleared before the handlers run, so a PointerDown made inside one starts a fresh press
    // instead of releasing this one again.
    _pressed = false;
    _data.Hit = Raycast(screenPosition);
    // Found before any handler runs, so the click is judged by what lay under the pointer at
    // release, not by what OnPointerUp changed.
    Node* releaseClickHandler = FindHandlerNode<IPointerClickHandler>(_data.Hit ? &_data.Hit->GetNode() : nullptr);

    if (Node* press = _pressTarget.Get()) {
        SyncTargets();
        Send<IPointerUpHandler>(press, [this](IPointerUpHandler& h) { h.OnPointerUp(_data); });
    }
    Node* click = clickTarget.Get();
    // Nodes are compared, not graphics: pressing a button's label and releasing on its background
    // still clicks, since both lead up to the same click handler. A target destroyed by
    // OnPointerUp gives null and gets no click.
    if (clickEligible && click && click == releaseClickHandler) {
        SyncTargets();
        Send<IPointerClickHandler>(click, [this](IPointerClickHandler& h) { h.OnPointerClick(_data); });
    }
    // The drag ends last, after release and click, and only if one had begun.
    if (Node* drag = dragging ? dragTarget.Get() : nullptr) {
        SyncTargets();
        Send<IDragHandler>(drag, [this](IDragHandler& h) { h.OnEndDrag(_data); });
    }

    // If a handler above started a new press, these members already belong to it and must be left
    // alone.
    if (!_pressed) {
        _dragging = false;
        _clickEligible = false;
        _pressTarget.Reset();
        _clickTarget.Reset();
        _dragTarget.Reset();
        SyncTargets();
    }
    return onUI;
}

}  // namespace Engine::UI
