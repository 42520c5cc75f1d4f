// InputComponents.h -- the component types of touch and swipe input, for the data loader.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game::Hook {

/// Registers "SwipeController", "TouchInteractor" and "TouchSimulator".
void RegisterInputComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Hook
