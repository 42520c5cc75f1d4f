// HierarchyBinding.h -- binding a scene's component singletons into its container.
#pragma once

#include "engine/core/TypeName.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace Engine {

/// Binds the first T of `scene` (inactive nodes included) as a not-owned single instance. A scene
/// without one is a data error: logged with the scene and the type, nothing bound.
template <class T>
bool BindFromHierarchy(Di::Container& container, const Scene& scene) {
    T* found = scene.FindComponent<T>(true);
    if (!found) {
        Log::Error("Scene '" + scene.Name() + "' has no " + ShortTypeName(typeid(T)) + " to bind");
        return false;
    }
    return container.BindInstance<T>(found);
}

}  // namespace Engine
