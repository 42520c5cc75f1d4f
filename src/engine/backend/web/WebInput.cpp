// WebInput.cpp -- touch and mouse callbacks on the canvas, one owner of the pointer at a time.
#include "engine/backend/web/WebInput.h"

#include <emscripten/html5.h>

#include "engine/backend/web/WebCanvas.h"
#include "engine/input/PointerInput.h"

namespace Engine {

namespace {

// Canvas events reach two static handlers whose user data is the WebInput; the canvas turns their
// coordinates into screen positions, and they end as Press, Move and Release calls on one pointer.
// Both handlers share _owner: a press is accepted only while it is None, and the release that
// matches it sets None again. The constructor registers the handlers, and the destructor takes
// them off under the same selector.
constexpr const char* Canvas = "#canvas";

}  // namespace

WebInput::WebInput(PointerInput& pointer, const WebCanvas& canvas) : _pointer(pointer), _canvas(canvas) {
    // A lambda without captures converts to the plain function pointer that emscripten takes;
    // `this` comes back as `self`.
    const auto touch = [](int type, const EmscriptenTouchEvent* event, void* self) { return OnTouch(type, event, self); };
    emscripten_set_touchstart_callback(Canvas, this, false, touch);
    emscripten_set_touchmove_callback(Canvas, this, false, touch);
    emscripten_set_touchend_callback(Canvas, this, false, touch);
    emscripten_set_touchcancel_callback(Canvas, this, false, touch);
    const auto mouse = [](int type, const EmscriptenMouseEvent* event, void* self) { return OnMouse(type, event, self); };
    emscripten_set_mousedown_callback(Canvas, this, false, mouse);
    emscripten_set_mousemove_callback(Canvas, this, false, mouse);
    emscripten_set_mouseup_callback(Canvas, this, false, mouse);
}

// A null callback unregisters the handler, so no later event arrives with a pointer to a destroyed
// object.
WebInput::~WebInput() {
    emscripten_set_touchstart_callback(Canvas, nullptr, false, nullptr);
    emscripten_set_touchmove_callback(Canvas, nullptr, false, nullptr);
    emscripten_set_touchend_callback(Canvas, nullptr, false, nullptr);
    emscripten_set_touchcancel_callback(Canvas, nullptr, false, nullptr);
    emscripten_set_mousedown_callback(Canvas, nullptr, false, nullptr);
    emscripten_set_mousemove_callback(Canvas, nullptr, false, nullptr);
    emscripten_set_mouseup_callback(Canvas, nullptr, false, nullptr);
}

int WebInput::OnTouch(int type, const void* data, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const auto& event = *static_cast<const EmscriptenTouchEvent*>(data);
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event.touches[i];
        // The list also holds fingers that merely rest on the screen while another one moves or
        // lifts.
        if (!touch.isChanged) continue;
        const Vector2 position = input._canvas.CssToScreen(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
        const int64_t finger = touch.identifier;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (input._owner != Owner::None) continue;
            input._owner = Owner::Finger;
            // The identifier follows one finger across events, which the index i does not. While
            // finger 0 owns the pointer, finger 1's start, moves and end are ignored.
            input._fingerId = finger;
            input._pointer.Press(position);
        } else if (input._owner == Owner::Finger && finger == input._fingerId) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                input._pointer.Move(position);
            } else {
                // Touch end and touch cancel both come here, so a gesture the browser takes away
                // still releases the pointer.
                input._owner = Owner::None;
                input._pointer.Release(position);
            }
        }
    }
    return 1;
}

int WebInput::OnMouse(int type, const void* data, void* self) {
    auto& input = *static_cast<WebInput*>(self);
    const auto& event = *static_cast<const EmscriptenMouseEvent*>(data);
    // A move reports no newly pressed button, so the left button test (0) applies to down and up
    // only.
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && event.button != 0) return 0;
    const Vector2 position = input._canvas.CssToScreen(static_cast<double>(event.targetX), static_cast<double>(event.targetY));
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (input._owner != Owner::None) return 0;
            input._owner = Owner::Mouse;
            input._pointer.Press(position);
            return 1;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // An up whose press was refused must not release the pointer under a finger.
            if (input._owner != Owner::Mouse) return 0;
            input._owner = Owner::None;
            input._pointer.Release(position);
            return 1;
        default:
            // Hover moves the pointer too, but never while a finger owns it.
            if (input._owner != Owner::Finger) input._pointer.Move(position);
            return 0;
    }
}

}  // namespace Engine
