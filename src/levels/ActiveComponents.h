// ActiveComponents.h -- the components of a subtree whose nodes are switched on below its root.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace Game::LevelSystem {

/// Appends every T on `root` and on the descendants whose own active flags are set all the way up to
/// `root`, in hierarchy order. The root's own flag is not asked: a level object may be authored
/// switched off and is only activated after its waves are collected.
template <class T>
void CollectActiveComponents(const Engine::Node& root, std::vector<T*>& out) {
    root.GetComponents<T>(out);
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        const Engine::Node& child = *root.Child(i);
        if (child.ActiveSelf()) CollectActiveComponents(child, out);
    }
}

}  // namespace Game::LevelSystem
