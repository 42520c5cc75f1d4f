// StartupComponents.h -- the component types of the start-up subsystem, by the names data files use.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterStartupComponents(Engine::ComponentRegistry& registry);

}  // namespace Game
