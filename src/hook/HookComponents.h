// HookComponents.h -- the component types of the hook folder's helpers, for the data loader.
#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Game::Hook {

/// Registers "AutoRotate", "CollisionHelper" and "SimplePath".
void RegisterHookComponents(Engine::ComponentRegistry& registry);

}  // namespace Game::Hook
