// ComponentRegistry.h -- component types by the names data files use, and their factories.
#pragma once

#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

/// The set of component types a data file may name. Filled explicitly by the game at start-up
/// (one Register call per type), then read-only while scenes load.
class ComponentRegistry {
public:
    /// Makes `typeName` build a default-constructed T. Registering a name or a type twice is a
    /// programming error.
    template <class T>
    void Register(const std::string& typeName) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
        assert(!typeName.empty() && !_factories.count(typeName) && "component type name registered twice");
        assert(!_names.count(typeid(T)) && "component type registered twice");
        _factories[typeName] = [] { return std::unique_ptr<Component>(new T()); };
        _names[typeid(T)] = typeName;
    }

    bool Has(const std::string& typeName) const { return _factories.count(typeName) != 0; }
    /// A new, detached component of the named type; nullptr when the name is not registered.
    std::unique_ptr<Component> Create(const std::string& typeName) const;
    /// Every registered name, sorted.
    std::vector<std::string> TypeNames() const;
    /// The registered name of the component's run-time type; its class name when not registered.
    std::string NameOf(const Component& component) const { return NameOf(typeid(component)); }
    /// The registered name of a type; its class name when not registered.
    std::string NameOf(const std::type_info& type) const;

private:
    std::map<std::string, std::function<std::unique_ptr<Component>()>> _factories;
    std::unordered_map<std::type_index, std::string> _names;
};

}  // namespace Engine
