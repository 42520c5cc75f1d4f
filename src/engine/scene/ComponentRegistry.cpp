// ComponentRegistry.cpp -- factory lookup.
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/TypeName.h"

namespace Engine {

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) const {
    // Uses find because operator[] would insert an empty factory for an unknown name, and Has()
    // would then report it.
    auto found = _factories.find(typeName);
    return found == _factories.end() ? nullptr : found->second();
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(_factories.size());
    for (const auto& [name, factory] : _factories) names.push_back(name);
    return names;
}

// Matches the exact type only: an unregistered class derived from a registered one gets its own
// short name, not its base's.
std::string ComponentRegistry::NameOf(const std::type_info& type) const {
    auto found = _names.find(type);
    return found == _names.end() ? ShortTypeName(type) : found->second;
}

}  // namespace Engine
