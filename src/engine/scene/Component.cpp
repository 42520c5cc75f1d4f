// Component.cpp -- enabling, names and the default (empty) injection and field list.
#include "engine/scene/Component.h"

#include "engine/core/TypeName.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine {

Scene* Component::GetScene() const { return _node ? _node->GetScene() : nullptr; }

// A component with no node, or whose node has no scene, falls back to World::Current().
World& Component::GetWorld() const {
    Scene* scene = GetScene();
    return scene ? scene->GetWorld() : World::Current();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Stored before the refresh so IsActiveAndEnabled() already gives the new answer during it; a
    // component without a node only keeps the flag.
    _enabled = enabled;
    if (_node) _node->RefreshActivation();
}

bool Component::IsActiveAndEnabled() const { return _enabled && _node && _node->ActiveInHierarchy(); }

void Component::Inject(Di::Container&) {}

void Component::VisitFields(FieldVisitor&) {}

// typeid on a polymorphic object yields the run-time type, so a Rope seen through a Component
// pointer is still named as Rope.
const std::string& Component::TypeName() const { return ShortTypeName(typeid(*this)); }

}  // namespace Engine
