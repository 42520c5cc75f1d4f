// HierarchyBinding.h -- binding a scene's component singletons into its container.
#pragma once

#include <vector>

#include "engine/core/TypeName.h"
#include "engine/di/Container.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace Detail {

/// The first T of `node`'s subtree, inactive nodes included, in the order Scene::FindComponent walks.
template <class T>
T* FirstInSubtree(const Node& node, std::vector<Component*>& scratch) {
    scratch.clear();
    node.GetComponents<Component>(scratch);
    for (Component* component : scratch)
        if (T* found = ComponentCast<T>(component)) return found;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (T* found = FirstInSubtree<T>(*node.Child(i), scratch)) return found;
    return nullptr;
}

}  // namespace Detail

/// Binds the first T of `scene` (inactive nodes included) as a not-owned single instance. A scene
/// without one is a data error: logged with the scene and the type, nothing bound. An installer binds a
/// dozen types over a play scene of thousands of components, so each run-time type is asked once
/// whether it is a T (ComponentCast).
template <class T>
bool BindFromHierarchy(Di::Container& container, const Scene& scene) {
    std::vector<Component*> scratch;
    T* found = nullptr;
    for (size_t i = 0; i < scene.RootCount() && !found; ++i) found = Detail::FirstInSubtree<T>(*scene.Root(i), scratch);
    if (!found) {
        Log::Error("Scene '" + scene.Name() + "' has no " + ShortTypeName(typeid(T)) + " to bind");
        return false;
    }
    return container.BindInstance<T>(found);
}

}  // namespace Engine
