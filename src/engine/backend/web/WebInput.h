// WebInput.h -- the canvas's touch and mouse events turned into the engine's primary pointer.
#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"

namespace Engine {

class PointerInput;
class WebCanvas;

/// The left mouse button and the first finger both drive the one primary pointer; whichever pressed
/// first owns it until it lifts, as on the desktop. Touch events are consumed (default prevented), so
/// the browser neither scrolls nor zooms the page nor sends the mouse events it would mirror from them.
class WebInput {
public:
    /// `pointer` and `canvas` must outlive this object; the callbacks stay registered until it goes.
    WebInput(PointerInput& pointer, const WebCanvas& canvas);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

private:
    enum class Owner { None, Mouse, Finger };

    static int OnTouch(int type, const void* event, void* self);
    static int OnMouse(int type, const void* event, void* self);

    PointerInput& _pointer;
    const WebCanvas& _canvas;
    Owner _owner = Owner::None;
    int64_t _fingerId = 0;
};

}  // namespace Engine
