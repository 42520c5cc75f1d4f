// SdlAudioDevice.h -- the mixed sound out through SDL's audio queue: mono float, a short queue, silent on failure.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace Engine {

/// Pushes each block the audio system mixes onto SDL's queue (SDL_QueueAudio), so no callback runs
/// our code on SDL's thread. The queue is held to MaxQueuedSeconds: a block that would make it
/// longer is dropped, so sound never drifts behind the picture (automation steps frames faster
/// than real time; a hitch must not leave a backlog). Open starts SDL's audio subsystem when the
/// window has not (video must already be up: a combined start fails as a whole without a sound
/// card). Needs SDL's video started; main thread only.
class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr double MaxQueuedSeconds = 0.1;
    /// Samples SDL hands its driver at a time: about 12 ms at 44.1 kHz.
    static constexpr int DeviceBufferSamples = 512;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override { Close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /// False with SDL's reason in `error` when no output can be had (the game then runs silent).
    bool Open(int sampleRate, std::string& error) override;
    /// Lets what is still queued play out (at most MaxQueuedSeconds, bounded by a deadline, so the
    /// last effect is not cut), then closes the device. Safe when not open.
    void Close() override;
    bool IsOpen() const override { return _device != 0; }
    void Submit(std::span<const float> samples) override;

    int SampleRate() const { return _sampleRate; }
    /// Seconds of sound waiting in SDL's queue.
    double QueuedSeconds() const;
    /// Samples refused because the queue was full.
    int64_t DroppedSamples() const { return _dropped; }
    /// The driver SDL chose ("pulseaudio", "alsa", "disk", ...), empty when not open.
    const std::string& DriverName() const { return _driver; }

private:
    uint32_t _device = 0;
    int _sampleRate = 0;
    int64_t _dropped = 0;
    bool _startedSubsystem = false;
    std::string _driver;
};

}  // namespace Engine
