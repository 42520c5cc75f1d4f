// HookComponents.h -- the component types of the hook folder's helpers, for the data loader.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game::Hook {

/// Registers the hooks, the player rig's controllers and the geometry helpers.
void RegisterHookComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Hook
