// Touch.h -- one finger's record for a frame: id, phase, position and movement since the last frame.
#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"

namespace Engine {

/// Phase codes as touch listeners compare them.
enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

/// Positions in screen pixels, origin at the bottom-left, y up.
struct Touch {
    int FingerId = 0;
    TouchPhase Phase = TouchPhase::Canceled;
    Vector2 Position;
    /// Pixels moved since the previous frame.
    Vector2 DeltaPosition;
};

}  // namespace Engine
