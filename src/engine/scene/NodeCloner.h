// NodeCloner.h -- run-time copies of authored templates (a weapon's projectile, a spawned vehicle).
#pragma once

#include <memory>
#include <string>

namespace Engine {

class Node;

/// Game code keeps inactive templates in its data and spawns copies of them, so a template copies the
/// way the data loader would build it.
class NodeCloner {
public:
    NodeCloner() = delete;

    /// A detached copy of `source` and its subtree: names, activity, layers, local transforms, and every
    /// component with its authored fields and enabled flag. References between nodes of the copy point
    /// into the copy; references out of it keep their target. Run-time state outside the field lists
    /// (velocities, material properties set by code) is not copied. The components are built by their
    /// data names through the SceneLoader bound in the world's project container. Returns null and sets
    /// `error` without a loader, or when a component type is not registered.
    static std::unique_ptr<Node> Clone(Node& source, std::string& error);
};

}  // namespace Engine
