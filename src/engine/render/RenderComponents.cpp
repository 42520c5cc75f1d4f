// RenderComponents.cpp -- data names of the render components.
#include "engine/render/RenderComponents.h"

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneTheme.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

// Ties each component type to its data name with one Register call; the names are literals
// independent of the class names, so a class can be renamed without touching data, but changing a
// literal orphans data using it.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<DirectionalLight>("DirectionalLight");
    registry.Register<SceneTheme>("SceneTheme");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<BlobShadow>("BlobShadow");
}

}  // namespace Engine
