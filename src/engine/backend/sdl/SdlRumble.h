// SdlRumble.h -- haptic pulses felt as rumble on the first connected game controller.
#pragma once

#include <cstdint>

#include "engine/platform/Haptics.h"

struct _SDL_GameController;

namespace Engine {

/// The window back end's Haptics output. A pulse goes to the first connected game controller; with none
/// connected it does nothing. A controller plugged in later is found at the next pulse, an unplugged
/// one is let go. Starts SDL's controller subsystem itself (after the window; a failure only means no
/// rumble, said once). Main thread only; SDL's video must be up for the controller events.
class SdlRumble {
public:
    /// One pulse: motor strength (0..1 of the motor's range) and how long it runs.
    struct Pulse {
        float Strength = 0;
        uint32_t Milliseconds = 0;
    };

    /// Light, medium and heavy: short pulses of rising strength.
    static Pulse PulseFor(HapticPulse pulse);

    SdlRumble();
    ~SdlRumble();
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    /// Rumbles the first connected controller; false when none is connected or it cannot rumble.
    bool Play(HapticPulse pulse);
    /// Whether a controller is open for rumble right now (looks for one if none is).
    bool HasController();

private:
    void Release();

    bool _available = false;
    _SDL_GameController* _controller = nullptr;
};

}  // namespace Engine
