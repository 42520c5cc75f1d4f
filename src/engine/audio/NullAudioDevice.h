// NullAudioDevice.h -- the headless output: plays nothing, but counts and measures what it is given.
#pragma once

#include <cstdint>

#include "engine/audio/AudioDevice.h"

namespace Engine {

/// Always opens. Keeps time by the samples submitted (SubmittedSeconds) and remembers how loud the
/// output was, so headless runs and tests can tell sound from silence.
class NullAudioDevice final : public AudioDevice {
public:
    bool Open(int sampleRate, std::string& error) override;
    void Close() override { _open = false; }
    bool IsOpen() const override { return _open; }
    void Submit(std::span<const float> samples) override;

    int SampleRate() const { return _sampleRate; }
    int64_t SubmittedSamples() const { return _submitted; }
    double SubmittedSeconds() const { return _sampleRate ? static_cast<double>(_submitted) / _sampleRate : 0; }
    /// Samples of the output that were not exactly zero.
    int64_t AudibleSamples() const { return _audible; }
    /// The largest magnitude ever submitted.
    float Peak() const { return _peak; }
    /// The largest magnitude of the last block.
    float LastBlockPeak() const { return _lastBlockPeak; }
    /// Forgets the counters (not the open state).
    void ResetCounters();

private:
    bool _open = false;
    int _sampleRate = 0;
    int64_t _submitted = 0;
    int64_t _audible = 0;
    float _peak = 0;
    float _lastBlockPeak = 0;
};

}  // namespace Engine
