// SdlAudioDevice.cpp -- opening the queue-fed device, capping the queue, playing out on close.
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>

namespace Engine {

namespace {

/// Beyond the queued sound itself: time for SDL's thread to come round and write its last buffers.
constexpr Uint32 CloseGraceMilliseconds = 250;

}  // namespace

// An open device is closed first, so Open can also change the sample rate. On failure the object
// stays closed, with the reason in `error`.
bool SdlAudioDevice::Open(int sampleRate, std::string& error) {
    if (IsOpen()) Close();
    if (sampleRate <= 0) {
        error = "the sample rate must be positive, got " + std::to_string(sampleRate);
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL's audio does not start: ") + SDL_GetError();
            return false;
        }
        // Remembers that this object started the subsystem, so that it is shut down here only in
        // that case.
        _startedSubsystem = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = DeviceBufferSamples;
    // No changes allowed: SDL converts to whatever the hardware wants, and the queue stays mono float.
    SDL_AudioSpec obtained{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        error = std::string("no audio output device: ") + SDL_GetError();
        if (_startedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _startedSubsystem = false;
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    _sampleRate = sampleRate;
    _dropped = 0;
    // SDL opens devices paused; without this call the queue would never drain.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (_device == 0) return;
    const Uint32 start = SDL_GetTicks();
    // A full queue of 0.1 s gives 100 + 250 = 350 ms. The limit keeps a stalled driver from
    // hanging the close, and the unsigned tick difference stays right when the counter wraps.
    const Uint32 deadline = static_cast<Uint32>(QueuedSeconds() * 1000.0) + CloseGraceMilliseconds;
    while (SDL_GetQueuedAudioSize(_device) > 0 && SDL_GetTicks() - start < deadline) SDL_Delay(1);
    // The device goes before the subsystem it belongs to.
    SDL_CloseAudioDevice(_device);
    _device = 0;
    _driver.clear();
    if (_startedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _startedSubsystem = false;
}

double SdlAudioDevice::QueuedSeconds() const {
    if (_device == 0 || _sampleRate <= 0) return 0;
    // Mono float means four bytes per sample: 17640 bytes are 4410 samples, or 0.1 s at 44100 Hz.
    return static_cast<double>(SDL_GetQueuedAudioSize(_device)) / sizeof(float) / _sampleRate;
}

void SdlAudioDevice::Submit(std::span<const float> samples) {
    if (_device == 0 || samples.empty()) return;
    const double blockSeconds = static_cast<double>(samples.size()) / _sampleRate;
    // A block is queued whole or dropped whole. With 0.09 s waiting, 735 samples at 44100 Hz
    // (about 0.017 s) would pass 0.1 s and are only counted.
    if (QueuedSeconds() + blockSeconds > MaxQueuedSeconds) {
        _dropped += static_cast<int64_t>(samples.size());
        return;
    }
    SDL_QueueAudio(_device, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

}  // namespace Engine
