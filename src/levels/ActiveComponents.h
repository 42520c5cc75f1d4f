// ActiveComponents.h -- the components of a subtree whose nodes are switched on below its root.
#pragma once

#include <vector>

#include "engine/scene/ComponentCast.h"
#include "engine/scene/Node.h"

namespace Game::LevelSystem {

namespace Detail {

template <class T>
void CollectActive(const Engine::Node& root, std::vector<T*>& out, std::vector<Engine::Component*>& scratch) {
    scratch.clear();
    root.GetComponents<Engine::Component>(scratch);
    for (Engine::Component* component : scratch)
        if (T* typed = Engine::ComponentCast<T>(component)) out.push_back(typed);
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        const Engine::Node& child = *root.Child(i);
        if (child.ActiveSelf()) CollectActive(child, out, scratch);
    }
}

}  // namespace Detail

/// Appends every T on `root` and on the descendants whose own active flags are set all the way up to
/// `root`, in hierarchy order. The root's own flag is not asked: a level object may be authored
/// switched off and is only activated after its waves are collected. A level's walk passes thousands of
/// bones and meshes, so each run-time type is asked whether it is a T once (ComponentCast).
template <class T>
void CollectActiveComponents(const Engine::Node& root, std::vector<T*>& out) {
    std::vector<Engine::Component*> scratch;
    scratch.reserve(8);
    Detail::CollectActive(root, out, scratch);
}

}  // namespace Game::LevelSystem
