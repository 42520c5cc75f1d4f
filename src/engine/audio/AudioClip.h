// AudioClip.h -- a named buffer of mono float samples: the unit every sound is played from.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Engine {

/// Immutable once built; shared (std::shared_ptr<const AudioClip>) by the library and every source
/// that plays it, so a clip outlives whoever still holds it.
class AudioClip {
public:
    /// Every clip and the mixer run at this rate; there is no resampling between them.
    static constexpr int SampleRate = 44100;

    AudioClip(std::string name, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    std::span<const float> Samples() const { return _samples; }
    size_t SampleCount() const { return _samples.size(); }
    /// Seconds at pitch 1.
    double Length() const { return static_cast<double>(_samples.size()) / SampleRate; }

private:
    std::string _name;
    std::vector<float> _samples;
};

}  // namespace Engine
