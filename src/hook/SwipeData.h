// SwipeData.h -- what a swipe reports: where the stroke began and ended, and its direction.
#pragma once

#include "engine/math/Vector2.h"
#include "hook/SwipeDirection.h"

namespace Game::Controllers {

/// A plain value. Positions are the x and y of the stroke's world points (see SwipeController).
struct SwipeData {
    Engine::Vector2 StartPosition;
    Engine::Vector2 EndPosition;
    SwipeDirection Direction = SwipeDirection::Up;
};

}  // namespace Game::Controllers
