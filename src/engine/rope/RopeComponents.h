// RopeComponents.h -- the component types of the rope simulation, for the data loader.
#pragma once

namespace Engine {

class ComponentRegistry;

/// Registers "Rope".
void RegisterRopeComponents(ComponentRegistry& registry);

}  // namespace Engine
