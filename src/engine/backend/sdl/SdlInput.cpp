// SdlInput.cpp -- mouse and finger events, de-duplicated, in bottom-left pixels.
#include "engine/backend/sdl/SdlInput.h"

#include <SDL.h>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/input/PointerInput.h"

namespace Engine {

// Turns SDL mouse and finger events into presses, moves and releases of one pointer. Handle drops
// mirrored events, converts the position with MouseToScreen or FingerToScreen, and then lets
// `_owner` decide whether the event counts. A press is taken only while nobody owns the pointer,
// and only the owner's release frees it. Both conversions flip y, since SDL counts down from the
// top. They read the window's current size on each call, so a resize needs no extra step.
Vector2 SdlInput::MouseToScreen(int x, int y, const SdlWindow& window) {
    const float scaleX = static_cast<float>(window.DrawableWidth()) / static_cast<float>(window.WindowWidth());
    const float scaleY = static_cast<float>(window.DrawableHeight()) / static_cast<float>(window.WindowHeight());
    return {(static_cast<float>(x) + 0.5f) * scaleX,
            static_cast<float>(window.DrawableHeight()) - (static_cast<float>(y) + 0.5f) * scaleY};
}

Vector2 SdlInput::FingerToScreen(float x, float y, const SdlWindow& window) {
    return {x * static_cast<float>(window.DrawableWidth()), (1.0f - y) * static_cast<float>(window.DrawableHeight())};
}

void SdlInput::Down(Vector2 position) {
    _pointer.Press(position);
}

void SdlInput::Move(Vector2 position) {
    _pointer.Move(position);
}

void SdlInput::Up(Vector2 position) {
    _pointer.Release(position);
}

bool SdlInput::Handle(const SDL_Event& event, const SdlWindow& window) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;  // a touch, handled as a finger
            // Other buttons are reported as handled but never touch the pointer.
            if (event.button.button != SDL_BUTTON_LEFT) return true;
            const Vector2 position = MouseToScreen(event.button.x, event.button.y, window);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                // A click during a touch is ignored, and its later release fails the owner test
                // below, so presses and releases stay paired.
                if (_owner != Owner::None) return true;
                _owner = Owner::Mouse;
                Down(position);
            } else if (_owner == Owner::Mouse) {
                _owner = Owner::None;
                Up(position);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Hover moves the pointer too, but never while a finger owns it.
            if (_owner != Owner::Finger) Move(MouseToScreen(event.motion.x, event.motion.y, window));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // a click, handled as the mouse
            const Vector2 position = FingerToScreen(event.tfinger.x, event.tfinger.y, window);
            const int64_t finger = static_cast<int64_t>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                if (_owner != Owner::None) return true;
                _owner = Owner::Finger;
                // Finger ids tell touches apart: motion or lifting of a second finger fails the
                // comparison below and leaves the first one's drag alone.
                _fingerId = finger;
                Down(position);
            } else if (_owner == Owner::Finger && finger == _fingerId) {
                if (event.type == SDL_FINGERUP) {
                    _owner = Owner::None;
                    Up(position);
                } else {
                    Move(position);
                }
            }
            return true;
        }
        // False leaves the event for the caller to handle elsewhere.
        default: return false;
    }
}

}  // namespace Engine
