// PointerHandlers.h -- the interfaces a component implements to receive pointer events from the UI.
#pragma once

#include "engine/ui/PointerEventData.h"

namespace Engine::UI {

// A component implements any of these next to Component. The EventSystem sends each event to the
// nearest node, from the hit graphic's node upwards, that has an active and enabled component
// implementing the interface, and calls every such component on that node in component order.

/// The press went down over this element (or a child that does not handle presses itself).
class IPointerDownHandler {
public:
    virtual void OnPointerDown(PointerEventData& data) = 0;

protected:
    ~IPointerDownHandler() = default;
};

/// The press that this element received went up, wherever the pointer is now.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(PointerEventData& data) = 0;

protected:
    ~IPointerUpHandler() = default;
};

/// Press and release both over this element (release over the same click handler that was pressed).
class IPointerClickHandler {
public:
    virtual void OnPointerClick(PointerEventData& data) = 0;

protected:
    ~IPointerClickHandler() = default;
};

/// OnBeginDrag once the pressed pointer has moved past the drag threshold, OnDrag on every move after
/// that (the first one included), OnEndDrag on release.
class IDragHandler {
public:
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData& data) = 0;
    virtual void OnEndDrag(PointerEventData&) {}

protected:
    ~IDragHandler() = default;
};

}  // namespace Engine::UI
