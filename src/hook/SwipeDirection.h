// SwipeDirection.h -- the eight directions a throwing swipe is sorted into.
#pragma once

#include <cstdint>

namespace Game::Controllers {

enum class SwipeDirection : int32_t {
    Up = 0,
    Down = 1,
    Left = 2,
    Right = 3,
    RightDown = 4,
    LeftDown = 5,
    LeftUp = 6,
    RightUp = 7,
};

}  // namespace Game::Controllers
