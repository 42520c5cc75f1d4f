// ObstacleLayers.cpp -- the layer switch with its error line.
#include "obstacles/ObstacleLayers.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"

namespace Game::Obstacles {

// Moves one node to a physics layer given by name, resolving the name on every call. An unknown
// name leaves the node's layer as it was.
void ObstacleLayers::MoveTo(Engine::Node& node, const char* layerName) {
    const int layer = Engine::Layers::NameToLayer(layerName);
    // A negative number is the lookup's answer for an unknown name.
    if (layer < 0) {
        Engine::Log::Error("ObstacleLayers: no physics layer named \"" + std::string(layerName) + "\" for " +
                           node.Path());
        return;
    }
    node.SetLayer(layer);
}

}  // namespace Game::Obstacles
