// RopeComponents.cpp -- data names of the rope components.
#include "engine/rope/RopeComponents.h"

#include "engine/rope/Rope.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void RegisterRopeComponents(ComponentRegistry& registry) {
    registry.Register<Rope>("Rope");
}

}  // namespace Engine
