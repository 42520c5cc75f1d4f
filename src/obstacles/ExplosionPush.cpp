// ExplosionPush.cpp -- the slide as node tweens.
#include "obstacles/ExplosionPush.h"

#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"

namespace Game::Obstacles {

void ExplosionPush::Slide(Engine::Node& node, Engine::Vector3 force, bool flattenVertical) {
    if (flattenVertical) force.y = 0;
    if (force.SqrMagnitude() == 0) return;
    const Engine::Vector3 step = force.Normalized() * SlideDistance;
    const Engine::Vector3 position = node.Position();
    if (flattenVertical) {
        Engine::DOMoveX(node, position.x + step.x, SlideDuration);
        Engine::DOMoveZ(node, position.z + step.z, SlideDuration);
        return;
    }
    Engine::DOMove(node, position + step, SlideDuration);
}

}  // namespace Game::Obstacles
