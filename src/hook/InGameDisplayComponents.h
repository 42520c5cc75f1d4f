// InGameDisplayComponents.h -- the component types of the in-game display, for the data loader.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game::Hook {

/// Registers the combo badge, the wave progress row and the enemies' fire warning.
void RegisterInGameDisplayComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Hook
