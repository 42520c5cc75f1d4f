// RenderScale.h -- the 3D frame's resolution scale, chosen from measured frame times with hysteresis, or pinned.
#pragma once

#include <array>
#include <cstddef>

namespace Engine {

/// The 3D scene may be drawn into a smaller target and stretched onto the screen when frames are slow
/// (a software rasterizer pays per pixel); the UI is always drawn at full resolution over it. Frames are
/// judged in windows of `WindowFrames`: a window whose median is above `SlowMilliseconds` takes the
/// scale one step down; one whose median, scaled up by the pixels the next step up would add, stays
/// below `SlowMilliseconds` by the `RaiseMargin` takes it one step up. Each change starts a fresh window, so
/// a frame measured at one scale never judges another, and a step up that had to be taken back waits
/// twice as many windows before it is tried again, so the scale does not flicker between two steps.
class RenderScale {
public:
    static constexpr std::array<float, 3> Steps = {1.0f, 0.875f, 0.75f};
    /// Never lower than this when chosen by frame time; a pinned scale may go lower.
    static constexpr float Minimum = 0.75f;
    static constexpr float PinMinimum = 0.25f;
    static constexpr size_t WindowFrames = 30;
    /// A median frame above this takes the scale down: it leaves less than half of a 60 Hz frame to
    /// everything else the machine does.
    static constexpr float SlowMilliseconds = 7.5f;
    static constexpr float RaiseMargin = 0.8f;
    /// The most windows a step up waits after its last attempt had to be taken back.
    static constexpr int MaxRaiseWait = 64;
    /// Windows after which a step up counts as held and the wait goes back to one window.
    static constexpr int HeldWindows = 4;

    /// Starts from the lowest step (where frames are known to be slow, as on a software rasterizer):
    /// fast frames then take it up, window by window, with no wait.
    void StartLow();
    /// Fixes the scale (clamped to PinMinimum..1); frame times then change nothing.
    void Pin(float scale);
    bool Pinned() const { return _pinned; }
    float Current() const { return _pinned ? _pinnedScale : Steps[_step]; }

    /// One frame's measured time, from the start of its input to its presentation.
    void Observe(float frameMilliseconds);

private:
    void Change(size_t step);

    bool _pinned = false;
    float _pinnedScale = 1.0f;
    size_t _step = 0;
    std::array<float, WindowFrames> _window{};
    size_t _filled = 0;
    /// Windows to wait before the next step up, and the wait that doubles after a step up is undone.
    int _raiseWait = 0;
    int _raisePenalty = 1;
    bool _lastChangeRaised = false;
    int _windowsSinceChange = 0;
};

}  // namespace Engine
