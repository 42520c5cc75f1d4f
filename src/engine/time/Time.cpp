// Time.cpp -- advancing the frame clock.
#include "engine/time/Time.h"

#include <algorithm>

namespace Engine {

void Time::BeginFrame(float unscaledSeconds) {
    unscaledSeconds = std::clamp(unscaledSeconds, 0.0f, MaximumDeltaTime);
    _unscaledDeltaTime = unscaledSeconds;
    _deltaTime = unscaledSeconds * _timeScale;
    _unscaledTime += unscaledSeconds;
    _time += _deltaTime;
    ++_frameCount;
}

}  // namespace Engine
