// PlatformHaul.cpp -- the haul up and the hiding at its top.
#include "obstacles/PlatformHaul.h"

#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"

namespace Game::Obstacles {

Engine::Tween PlatformHaul::Up(Engine::Node& node) {
    Engine::Weak<Engine::Node> hauled(&node);
    return Engine::DOMoveY(node, node.Position().y + Rise, Seconds).SetEase(Engine::Ease::InSine).OnComplete([hauled] {
        if (Engine::Node* platform = hauled.Get()) platform->SetActive(false);
    });
}

}  // namespace Game::Obstacles
