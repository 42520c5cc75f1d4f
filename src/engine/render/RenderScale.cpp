// RenderScale.cpp -- windows of frame times, their medians and the steps they take.
#include "engine/render/RenderScale.h"

#include <algorithm>

namespace Engine {

void RenderScale::Pin(float scale) {
    _pinned = true;
    _pinnedScale = std::clamp(scale, PinMinimum, 1.0f);
}

void RenderScale::StartLow() {
    Change(Steps.size() - 1);
    _raiseWait = 0;
}

void RenderScale::Observe(float frameMilliseconds) {
    if (_pinned) return;
    _window[_filled++] = frameMilliseconds;
    if (_filled < WindowFrames) return;
    _filled = 0;
    std::array<float, WindowFrames> sorted = _window;
    std::nth_element(sorted.begin(), sorted.begin() + WindowFrames / 2, sorted.end());
    const float median = sorted[WindowFrames / 2];
    // A step up that held for a few windows was right: later ones start with a short wait again.
    if (_lastChangeRaised && ++_windowsSinceChange > HeldWindows) {
        _lastChangeRaised = false;
        _raisePenalty = 1;
    }

    if (median > SlowMilliseconds) {
        if (_step + 1 < Steps.size()) {
            // A step up that could not hold: the next try waits longer.
            if (_lastChangeRaised) _raisePenalty = std::min(_raisePenalty * 2, MaxRaiseWait);
            _raiseWait = _raisePenalty;
            Change(_step + 1);
            _lastChangeRaised = false;
        }
        return;
    }
    if (_step == 0) return;
    if (_raiseWait > 0) {
        --_raiseWait;
        return;
    }
    // Most of a slow frame is per-pixel work, so the next step up costs about its share of pixels more.
    const float ratio = Steps[_step - 1] / Steps[_step];
    if (median * ratio * ratio < SlowMilliseconds * RaiseMargin) {
        Change(_step - 1);
        _lastChangeRaised = true;
    }
}

void RenderScale::Change(size_t step) {
    _step = step;
    _filled = 0;
    _windowsSinceChange = 0;
}

}  // namespace Engine
