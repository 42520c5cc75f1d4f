// ExplosionPush.h -- the slide a ragdoll enemy makes when a blast kills it.
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {
class Node;
}

namespace Game::Obstacles {

class ExplosionPush {
public:
    static constexpr float SlideDistance = 5.0f;
    static constexpr float SlideDuration = 2.0f;

    ExplosionPush() = delete;

    /// Slides `node` SlideDistance units along the unit direction of `force` over SlideDuration seconds
    /// with the tween library's default easing. With `flattenVertical` the vertical component is zeroed
    /// first and only x and z are tweened (two tweens), so the body keeps falling freely. The tweens
    /// target the node and die with it. A zero direction slides nothing.
    static void Slide(Engine::Node& node, Engine::Vector3 force, bool flattenVertical);
};

}  // namespace Game::Obstacles
