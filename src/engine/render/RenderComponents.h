// RenderComponents.h -- the component types of the render model, for the data loader.
#pragma once

namespace Engine {

class ComponentRegistry;

/// Registers "Camera", "MeshRenderer", "DirectionalLight" and "SceneTheme".
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Engine
