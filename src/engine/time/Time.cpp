// Time.cpp -- advancing the frame clock.
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Time::BeginFrame(float unscaledSeconds) {
    unscaledSeconds = std::clamp(unscaledSeconds, 0.0f, MaximumDeltaTime);
    _unscaledDeltaTime = unscaledSeconds;
    // Only the part of the frame inside the hold runs slow, so a hold lasts exactly its seconds.
    const float held = std::min(_holdRemaining, unscaledSeconds);
    _holdRemaining -= held;
    _deltaTime = (unscaledSeconds - held + held * _holdFactor) * _timeScale;
    // Float leftovers of a hold that is really over must not slow a whole further frame.
    if (_holdRemaining < HoldEpsilon) {
        _holdRemaining = 0;
        _holdFactor = 1;
    }
    _unscaledTime += unscaledSeconds;
    _time += _deltaTime;
    ++_frameCount;
}

void Time::Hold(float unscaledSeconds, float factor) {
    if (!std::isfinite(unscaledSeconds) || !std::isfinite(factor) || unscaledSeconds < 0 || factor < 0) return;
    if (unscaledSeconds < HoldEpsilon) return;
    factor = std::min(factor, 1.0f);
    _holdFactor = _holdRemaining > 0 ? std::min(_holdFactor, factor) : factor;
    _holdRemaining = std::max(_holdRemaining, unscaledSeconds);
}

}  // namespace Engine
