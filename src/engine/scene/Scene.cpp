// Scene.cpp -- root ownership and lookup by path.
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/di/Container.h"
#include "engine/scene/World.h"

namespace Engine {

Scene::Scene(World& world, std::string name) : _world(world), _name(std::move(name)) {}

Scene::~Scene() {
    // Nodes go before the container: components may hold pointers resolved from it.
    _roots.clear();
    _container.reset();
}

// The parent or the scene's root list takes ownership, and the returned pointer only observes.
// Activation is refreshed last, when the node's scene, parent and owner are set.
Node* Scene::CreateNode(std::string name, Node* parent) {
    assert(!parent || parent->GetScene() == this);
    auto node = std::make_unique<Node>(std::move(name));
    Node* raw = node.get();
    if (parent) {
        raw->_parent = parent;
        raw->_scene = this;
        parent->_children.push_back(std::move(node));
    } else {
        raw->_scene = this;
        _roots.push_back(std::move(node));
    }
    raw->RefreshActivation();
    return raw;
}

// Takes ownership of a parentless subtree. It is attached to this scene and listed as a root
// before its activation is refreshed.
Node* Scene::AdoptRoot(std::unique_ptr<Node> root) {
    assert(root && !root->_parent);
    Node* raw = root.get();
    raw->AttachTo(this);
    _roots.push_back(std::move(root));
    raw->RefreshActivation();
    return raw;
}

// Hands ownership back to the caller, or returns null when the node is not a root here.
std::unique_ptr<Node> Scene::DetachRoot(Node* root) {
    auto it = std::find_if(_roots.begin(), _roots.end(), [&](const auto& r) { return r.get() == root; });
    if (it == _roots.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

// "A/B/C" picks the first root named "A" and passes "B/C" on to it. Later roots of the same name
// are not tried.
Node* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : _roots)
        if (root->Name() == first)
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    return nullptr;
}

}  // namespace Engine
