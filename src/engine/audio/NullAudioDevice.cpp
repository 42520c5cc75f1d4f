// NullAudioDevice.cpp -- counting the samples nobody hears.
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace Engine {

bool NullAudioDevice::Open(int sampleRate, std::string& error) {
    // A refused rate leaves the previous rate and open state as they were. The rate is the divisor
    // in SubmittedSeconds.
    if (sampleRate <= 0) {
        error = "sample rate must be positive";
        return false;
    }
    _sampleRate = sampleRate;
    _open = true;
    return true;
}

void NullAudioDevice::Submit(std::span<const float> samples) {
    _submitted += static_cast<int64_t>(samples.size());
    // Starts from zero for each block, so an empty or silent block reports a last peak of 0 while
    // the overall peak keeps its earlier maximum.
    float peak = 0;
    for (float sample : samples) {
        const float magnitude = std::fabs(sample);
        if (magnitude > 0) ++_audible;
        peak = std::max(peak, magnitude);
    }
    _lastBlockPeak = peak;
    _peak = std::max(_peak, peak);
}

void NullAudioDevice::ResetCounters() {
    _submitted = 0;
    _audible = 0;
    _peak = 0;
    _lastBlockPeak = 0;
}

}  // namespace Engine
