// TouchSimulator.h -- a TouchInteractor fed by one touch made from the pointer, so a mouse drives it.
#pragma once

#include "hook/touch/TouchInteractor.h"

namespace TouchSystem {

/// Always reports exactly one touch. Each frame the pointer's state becomes its phase (went down: began;
/// went up: ended; held: moved or stationary), a pointer that is not pressed leaves it as it was, and
/// after every Update has seen it the phase falls back to cancelled. A frame without pointer activity
/// therefore dispatches one cancelled touch.
class TouchSimulator : public TouchInteractor {
public:
    static constexpr float SamePositionSqrPixels = 1e-10f;

    int TouchCount() const override { return 1; }
    std::span<const Engine::Touch> Touches() const override { return {&_tempTouch, 1}; }
    Engine::Touch GetTouch(int index) const override;
    /// The pointer's position whatever the index.
    Engine::Vector2 GetTouchPosition(int index) const override;

    static void ResetTouch(Engine::Touch& touch) { touch.Phase = Engine::TouchPhase::Canceled; }

protected:
    /// Needs no touch source: the pointer is read directly.
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Simulate();

    Engine::Touch _tempTouch;
    Engine::Vector2 _lastMousePosition;
};

}  // namespace TouchSystem
