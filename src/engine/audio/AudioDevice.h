// AudioDevice.h -- where mixed sound goes: the interface a platform back end implements.
#pragma once

#include <span>
#include <string>

namespace Engine {

/// A mono float output fed from the main thread. The audio system mixes once per frame, for the
/// real time that frame covered, and hands the block over with Submit; nothing here runs on another
/// thread. A back end that plays from a callback keeps its own queue between Submit and the
/// callback (and plays silence when it runs dry). Not owned by the audio system.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Starts output at `sampleRate` mono float samples per second. False with `error` filled when
    /// there is no device; callers then run silent.
    virtual bool Open(int sampleRate, std::string& error) = 0;
    /// Stops output. Safe when not open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    /// Takes the next samples, each within -1..1, in play order. Only called while open; must not
    /// keep the span.
    virtual void Submit(std::span<const float> samples) = 0;
};

}  // namespace Engine
