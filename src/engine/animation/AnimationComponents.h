// AnimationComponents.h -- the component types of the animation model, for the data loader.
#pragma once

namespace Engine {

class ComponentRegistry;

/// Registers "Animator" and "ActiveRagdoll".
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace Engine
