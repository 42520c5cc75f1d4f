// PlatformHaul.h -- a hung platform hauled back up out of sight once its wave is over.
#pragma once

#include "engine/tween/Tween.h"

namespace Engine {
class Node;
}

namespace Game::Obstacles {

/// The player runs on along the street after a wave: a platform left hanging at head height would
/// stand in the way of the camera. Hauled up, it rises out of the view and is then hidden.
class PlatformHaul {
public:
    PlatformHaul() = delete;

    static constexpr float Rise = 12.0f;
    static constexpr float Seconds = 1.2f;

    /// Starts the haul of `node` (InSine, Rise units over Seconds), hiding it at the top.
    static Engine::Tween Up(Engine::Node& node);
};

}  // namespace Game::Obstacles
