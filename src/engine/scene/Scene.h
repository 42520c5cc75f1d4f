// Scene.h -- a set of root nodes loaded and unloaded together, with its own DI container.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace Engine {

class World;
namespace Di {
class Container;
}

/// Owns its root nodes. A scene is "live" once the world has run its installers and injection; from
/// then on nodes and components added to it get their lifecycle calls at once.
class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    World& GetWorld() const { return _world; }
    bool IsLive() const { return _live; }

    /// A new node, a root of this scene or a child of `parent` (which must belong to this scene).
    Node* CreateNode(std::string name, Node* parent = nullptr);
    /// Takes a detached subtree (built by a loader) as a new root.
    Node* AdoptRoot(std::unique_ptr<Node> root);
    size_t RootCount() const { return _roots.size(); }
    Node* Root(size_t index) const { return _roots[index].get(); }
    /// A node by "Root/Child/…" path; nullptr when absent.
    Node* Find(std::string_view path) const;

    /// The first component of type T in the scene, depth-first over the roots in order.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (const auto& root : _roots)
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& root : _roots) root->GetComponentsInChildren<T>(out, includeInactive);
    }

    /// The scene's container (set by the world when the scene goes live); nullptr before.
    Di::Container* GetContainer() const { return _container.get(); }

private:
    friend class World;
    friend class Node;

    std::unique_ptr<Node> DetachRoot(Node* root);

    World& _world;
    std::string _name;
    bool _live = false;
    std::vector<std::unique_ptr<Node>> _roots;
    std::unique_ptr<Di::Container> _container;
};

}  // namespace Engine
