// SwipeDirection.h -- the four coarse directions of a touch swipe.
#pragma once

#include <cstdint>

namespace TouchSystem {

enum class SwipeDirection : int32_t { Up = 0, Down = 1, Right = 2, Left = 3 };

}  // namespace TouchSystem
