// TouchInput.h -- the frame's touch records, derived from the primary pointer.
#pragma once

#include <span>

#include "engine/input/Touch.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class PointerInput;
class World;

/// A world system. Every pointer source (window, automation, scripted tests) reaches the game through
/// PointerInput, so touches are read from it rather than from a second feed: one finger (id 0) exists
/// while the pointer is down and in the frame it comes up. A press and release inside one frame shows
/// as Began in that frame and Ended in the next, so listeners always see both ends of the touch.
class TouchInput final : public WorldSystem {
public:
    /// Creates PointerInput first when it does not exist yet: systems sample in creation order, and the
    /// touches must be taken from this frame's pointer, not the last one.
    explicit TouchInput(World& world);

    int TouchCount() const { return _count; }
    /// Valid until the next frame's input phase.
    std::span<const Touch> Touches() const { return {&_touch, static_cast<size_t>(_count)}; }

    void OnInput() override;

private:
    PointerInput& _pointer;
    Touch _touch;
    int _count = 0;
    bool _endPending = false;
};

}  // namespace Engine
