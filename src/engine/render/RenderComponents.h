// RenderComponents.h -- the component types of the render model, for the data loader.
#pragma once

namespace Engine {

class ComponentRegistry;

/// Registers "Camera", "MeshRenderer", "DirectionalLight", "SceneTheme", "ParticleSystem" and "BlobShadow".
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Engine
