// LevelComponents.h -- the component types of the level subsystem, by the names data files use.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game {

void RegisterLevelComponents(Engine::ComponentRegistry& registry);

}  // namespace Game
