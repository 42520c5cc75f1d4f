// MaterialSwitch.cpp -- collecting renderers and writing the property.
#include "obstacles/MaterialSwitch.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace Game::Obstacles {

// Keeps weak handles to mesh renderers and writes one float material property to those still
// alive. Adding only appends, so a renderer added twice is written twice, and the handle of a
// destroyed one still counts until Clear.
MaterialSwitch::MaterialSwitch(std::string_view property) : _property(property) {}

void MaterialSwitch::Add(Engine::MeshRenderer& renderer) { _renderers.emplace_back(&renderer); }

void MaterialSwitch::AddUnder(Engine::Node& root) {
    std::vector<Engine::MeshRenderer*> found;
    root.GetComponentsInChildren<Engine::MeshRenderer>(found, true);
    for (Engine::MeshRenderer* renderer : found) Add(*renderer);
}

void MaterialSwitch::Set(float value) const {
    for (const Engine::Weak<Engine::MeshRenderer>& handle : _renderers)
        if (Engine::MeshRenderer* renderer = handle.Get()) renderer->GetMaterial().SetFloat(_property, value);
}

}  // namespace Game::Obstacles
