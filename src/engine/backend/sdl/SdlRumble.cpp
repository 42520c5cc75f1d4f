// SdlRumble.cpp -- finding the first game controller and running its motors for one pulse.
#include "engine/backend/sdl/SdlRumble.h"

#include <SDL.h>
#include <algorithm>
#include <string>

#include "engine/log/Log.h"

namespace Engine {

// Plays haptic pulses on a game controller. Play first calls HasController, which keeps the open
// pad while it is attached and otherwise looks for another, so pads can come and go between
// pulses. PulseFor then supplies strength and duration.
SdlRumble::Pulse SdlRumble::PulseFor(HapticPulse pulse) {
    switch (pulse) {
        case HapticPulse::Light: return {0.25f, 40};
        case HapticPulse::Medium: return {0.55f, 70};
        case HapticPulse::Heavy: return {1.0f, 120};
    }
    return {};
}

SdlRumble::SdlRumble() {
    _available = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_available) Log::Info(std::string("no game controller support (") + SDL_GetError() + "); haptics are not felt");
}

SdlRumble::~SdlRumble() {
    Release();
    // Runs after Release, as the controller must be closed while its subsystem is still up, and
    // only if the start succeeded.
    if (_available) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumble::Release() {
    if (_controller) SDL_GameControllerClose(_controller);
    _controller = nullptr;
}

bool SdlRumble::HasController() {
    if (!_available) return false;
    if (_controller && SDL_GameControllerGetAttached(_controller)) return true;
    Release();
    const int count = SDL_NumJoysticks();
    // Stops at the first pad that opens; one that fails leaves the pointer null and the search
    // goes on.
    for (int i = 0; i < count && !_controller; ++i)
        if (SDL_IsGameController(i)) _controller = SDL_GameControllerOpen(i);
    return _controller != nullptr;
}

bool SdlRumble::Play(HapticPulse pulse) {
    if (!HasController()) return false;
    const Pulse shape = PulseFor(pulse);
    // Scales to SDL's 16-bit range: 0.25 becomes 16383.
    const auto strength = static_cast<Uint16>(std::clamp(shape.Strength, 0.0f, 1.0f) * 0xFFFF);
    // Both motors together: pads differ in which one is the strong one.
    return SDL_GameControllerRumble(_controller, strength, strength, shape.Milliseconds) == 0;
}

}  // namespace Engine
