// Time.h -- game time of the current frame: scaled and unscaled deltas, time scale, fixed step.
#pragma once

#include <cstdint>

namespace Engine {

/// Owned by the world and advanced once per frame. Scaled values stop when TimeScale is 0.
class Time {
public:
    static constexpr float DefaultFixedDeltaTime = 0.02f;
    /// A long hitch is cut to this many seconds, so physics and timers never leap.
    static constexpr float MaximumDeltaTime = 1.0f / 3.0f;
    /// Holds shorter than this (a microsecond) are none.
    static constexpr float HoldEpsilon = 1e-6f;

    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    /// Seconds of scaled game time since the world started, at the start of this frame.
    double TimeSinceStart() const { return _time; }
    double UnscaledTimeSinceStart() const { return _unscaledTime; }
    float TimeScale() const { return _timeScale; }
    /// Negative values are treated as 0.
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    /// A hit-stop: from the next frame on, for `unscaledSeconds` of unscaled time, scaled time runs at
    /// `factor` (0 to 1; 0 freezes it) on top of TimeScale, which itself stays as it is. A hold asked
    /// for during a hold keeps the longer remainder and the smaller factor; it never stacks. Bad
    /// values (negative, not finite) are ignored.
    void Hold(float unscaledSeconds, float factor);
    /// Unscaled seconds the current hold still runs (0 without one).
    float HoldRemaining() const { return _holdRemaining; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    /// Frames begun since the world started; the first frame is 1.
    int64_t FrameCount() const { return _frameCount; }

    /// Starts a frame that lasted `unscaledSeconds` of real (or simulated) time.
    void BeginFrame(float unscaledSeconds);

private:
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _time = 0;
    double _unscaledTime = 0;
    float _timeScale = 1;
    float _holdRemaining = 0;
    float _holdFactor = 1;
    float _fixedDeltaTime = DefaultFixedDeltaTime;
    int64_t _frameCount = 0;
};

}  // namespace Engine
