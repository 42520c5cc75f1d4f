// WebAudioDevice.h -- the mixed sound out through the browser's OpenAL: a source fed a short queue of mono buffers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace Engine {

/// Each block the audio system mixes becomes one OpenAL buffer queued on one source. The queue is held
/// to MaxQueuedSeconds, as on the desktop: a block that would make it longer is dropped, so sound never
/// lags the picture. Played buffers are taken back before each new block. The page's audio starts
/// suspended and the browser resumes it on the first touch or click.
class WebAudioDevice final : public AudioDevice {
public:
    static constexpr double MaxQueuedSeconds = 0.1;
    static constexpr int Buffers = 16;

    WebAudioDevice() = default;
    ~WebAudioDevice() override { Close(); }
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    bool Open(int sampleRate, std::string& error) override;
    void Close() override;
    bool IsOpen() const override { return _context != nullptr; }
    void Submit(std::span<const float> samples) override;

    int64_t DroppedSamples() const { return _dropped; }

private:
    void Reclaim();

    void* _device = nullptr;
    void* _context = nullptr;
    unsigned _source = 0;
    int _sampleRate = 0;
    std::array<unsigned, Buffers> _buffers{};
    std::array<int, Buffers> _queuedSamples{};  // by slot; 0 when the slot's buffer is free
    int _totalQueued = 0;
    int64_t _dropped = 0;
    std::vector<int16_t> _pcm;
};

}  // namespace Engine
