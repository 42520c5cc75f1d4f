// SdlInput.h -- SDL's mouse and touch events turned into the engine's primary pointer.
#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"

union SDL_Event;

namespace Engine {

namespace UI {
class EventSystem;
}  // namespace UI

class PointerInput;
class SdlWindow;

/// The left mouse button and the first finger both drive the one primary pointer; whichever pressed
/// first owns it until it lifts. Positions are converted to drawable pixels with the origin at the
/// bottom-left. SDL mirrors touches as mouse events (and, when asked, clicks as touches); the mirrored
/// copies are recognised by their device ids and dropped, so one press never arrives twice.
/// Each pointer event also goes to the UI's event system, if one is set, at once and in the same
/// order, so buttons react while the game sees the same press in its next frame.
class SdlInput {
public:
    /// `pointer` must outlive this object.
    explicit SdlInput(PointerInput& pointer) : _pointer(pointer) {}

    /// Returns true when the event was a pointer event (used or dropped as a mirror).
    bool Handle(const SDL_Event& event, const SdlWindow& window);

    /// Window coordinates (y down, in SDL's window units) to screen pixels (bottom-left origin, y up), at
    /// the centre of the pixel.
    static Vector2 MouseToScreen(int x, int y, const SdlWindow& window);
    /// A finger's normalised window position (0..1, y down) to screen pixels.
    static Vector2 FingerToScreen(float x, float y, const SdlWindow& window);

private:
    enum class Owner { None, Mouse, Finger };

    void Down(Vector2 position);
    void Move(Vector2 position);
    void Up(Vector2 position);

    PointerInput& _pointer;
    Owner _owner = Owner::None;
    int64_t _fingerId = 0;
};

}  // namespace Engine
