// TypeName.h -- readable class names of run-time types, for log lines and data files.
#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

/// The unqualified class name of a type ("Game::Managers::LevelManager" gives "LevelManager").
/// Cached per type; the returned reference lives for the whole run.
const std::string& ShortTypeName(const std::type_info& type);

/// The unqualified class name of the run-time type of `object` (polymorphic types give their most
/// derived class).
template <class T>
const std::string& TypeNameOf(const T& object) {
    return ShortTypeName(typeid(object));
}

}  // namespace Engine
