// Node.cpp -- hierarchy moves, cached world transforms and the activation walk.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine {

// Moves nodes between owners, derives world poses from the parent chain, and drives component
// lifecycles. Setters store local values and mark the subtree dirty; the matrix and rotation are
// recomputed only when read, parents first. Changes to hierarchy, activity or components end in
// RefreshActivation, which acts only in a live scene and may run component code that changes the
// tree again. Links, scene pointers and poses are therefore settled before that call.
Node::Node(std::string name) : _name(std::move(name)) {}

// Without this body the members would be destroyed in reverse order of declaration, which puts the
// components before the children.
Node::~Node() {
    // Children first, so that a child never sees a half-destroyed parent.
    _children.clear();
    _components.clear();
}

bool Node::ActiveInHierarchy() const {
    for (const Node* node = this; node; node = node->_parent)
        if (!node->_activeSelf) return false;
    return true;
}

void Node::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    // Only this node's own flag changes; descendants keep theirs and pick up the effect because
    // the walk asks ActiveInHierarchy for each component.
    RefreshActivation();
}

bool Node::DestroyQueuedInHierarchy() const {
    for (const Node* node = this; node; node = node->_parent)
        if (node->_destroyQueued) return true;
    return false;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* node = _parent; node; node = node->_parent)
        if (node == ancestor) return true;
    return false;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Accepting such a parent would close a loop, and each walk up the parent chain would then
    // never end.
    if (parent == this || (parent && parent->IsDescendantOf(this))) {
        Log::Error("Node::SetParent: '" + Path() + "' cannot become a child of its own descendant");
        return;
    }
    // The world pose has to be read while the old parent is still linked, since it is computed
    // through that parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();

    std::unique_ptr<Node> self;
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        assert(it != siblings.end());
        // Ownership is held in a local while the node is between lists; erasing the slot without
        // taking the pointer out first would delete this node.
        self = std::move(*it);
        siblings.erase(it);
    } else if (_scene) {
        self = _scene->DetachRoot(this);
    }
    assert(self && "a node being moved must be owned by a parent or a scene");

    // With no new parent the node stays in its current scene and becomes a root there.
    Scene* targetScene = parent ? parent->_scene : _scene;
    _parent = parent;
    ++_structureVersion;
    if (parent) {
        parent->_children.push_back(std::move(self));
        AttachTo(parent->_scene);
    } else if (targetScene) {
        targetScene->_roots.push_back(std::move(self));
        AttachTo(targetScene);
    }
    MarkWorldDirty();
    // Restores position and rotation but not scale: the local scale is kept, so the world size can
    // change under a scaled parent. This runs before RefreshActivation so that Awake and OnEnable
    // see the final pose.
    if (worldPositionStays) SetPositionAndRotation(position, rotation);
    RefreshActivation();
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    assert(child && !child->_parent);
    Node* raw = child.get();
    raw->_parent = this;
    ++_structureVersion;
    raw->AttachTo(_scene);
    raw->MarkWorldDirty();
    // The child must be in the list before its lifecycle runs, so that component code finds it
    // under its parent. The raw pointer stays valid because only the owning pointer moves.
    _children.push_back(std::move(child));
    raw->RefreshActivation();
    return raw;
}

void Node::AttachTo(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) child->AttachTo(scene);
}

// Takes one path segment per step: "a/b" looks for child "a", then for "b" beneath it. An empty
// path returns this node. Among siblings with the same name the first wins, and there is no
// backtracking into a later one if the rest of the path fails.
Node* Node::Find(std::string_view path) const {
    const Node* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& child : node->_children)
            if (child->_name == part) {
                next = child.get();
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(node);
}

std::string Node::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

// --- transform ------------------------------------------------------------------------------------

void Node::MarkWorldDirty() {
    if (_worldDirty) return;  // descendants of a dirty node are dirty already
    _worldDirty = true;
    for (auto& child : _children) child->MarkWorldDirty();
}

const Matrix4x4& Node::LocalToWorldMatrix() const {
    RefreshWorld();
    return _localToWorld;
}

void Node::RefreshWorld() const {
    if (!_worldDirty) return;
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        // The parent is brought up to date first, and the recursion stops at the first clean
        // ancestor. A node is only clean when everything above it is, which is what lets
        // MarkWorldDirty stop early.
        _parent->RefreshWorld();
        _localToWorld = _parent->_localToWorld * local;
        _worldRotation = _parent->_worldRotation * _localRotation;
    } else {
        _localToWorld = local;
        _worldRotation = _localRotation;
    }
    _worldDirty = false;
}

Matrix4x4 Node::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

void Node::SetLocalPosition(const Vector3& position) {
    _localPosition = position;
    _worldDirty = false;  // force the walk below to reach the children
    MarkWorldDirty();
}

void Node::SetLocalRotation(const Quaternion& rotation) {
    // Normalizing here keeps rounding errors from building up when rotations are repeatedly
    // combined and stored.
    _localRotation = rotation.Normalized();
    _worldDirty = false;
    MarkWorldDirty();
}

void Node::SetLocalScale(const Vector3& scale) {
    _localScale = scale;
    _worldDirty = false;
    MarkWorldDirty();
}

Vector3 Node::LocalEulerAngles() const { return _localRotation.EulerAngles(); }
void Node::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

Vector3 Node::Position() const {
    // The local position is a point in the parent's space, so only the parent's matrix is needed
    // and this node's own cache is left alone.
    return _parent ? _parent->LocalToWorldMatrix().MultiplyPoint3x4(_localPosition) : _localPosition;
}

Quaternion Node::Rotation() const {
    RefreshWorld();
    return _worldRotation;
}

Vector3 Node::EulerAngles() const { return Rotation().EulerAngles(); }

Vector3 Node::LossyScale() const {
    Vector3 scale = _localScale;
    for (const Node* node = _parent; node; node = node->_parent) scale = Vector3::Scale(scale, node->_localScale);
    return scale;
}

void Node::SetPosition(const Vector3& position) {
    // Brings the world point into the parent's space: under an unrotated, unscaled parent at x =
    // 5, world x = 7 is stored as local x = 2.
    SetLocalPosition(_parent ? _parent->WorldToLocalMatrix().MultiplyPoint3x4(position) : position);
}

void Node::SetRotation(const Quaternion& rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * rotation : rotation);
}

void Node::SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

void Node::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Node::TransformPoint(const Vector3& local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
Vector3 Node::InverseTransformPoint(const Vector3& world) const {
    return WorldToLocalMatrix().MultiplyPoint3x4(world);
}
// Directions use the rotation alone, so unlike points they are not affected by the node's position
// or scale.
Vector3 Node::TransformDirection(const Vector3& local) const { return Rotation() * local; }
Vector3 Node::InverseTransformDirection(const Vector3& world) const { return Quaternion::Inverse(Rotation()) * world; }
Vector3 Node::Forward() const { return Rotation() * Vector3::Forward(); }
Vector3 Node::Right() const { return Rotation() * Vector3::Right(); }
Vector3 Node::Up() const { return Rotation() * Vector3::Up(); }

void Node::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 direction = target - Position();
    // The limit is on the squared length, so a target closer than about 1e-6 units leaves the
    // rotation as it is; there is no usable direction to face.
    if (direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

// --- components and lifecycle ---------------------------------------------------------------------

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    assert(component && !component->_node);
    component->_node = this;
    Component* raw = component.get();
    _components.push_back(std::move(component));
    ++_structureVersion;
    // The walk covers the whole node, but the flags on each component keep those already awake and
    // enabled from being called again.
    if (_scene && _scene->IsLive()) RefreshActivation();
    return raw;
}

void Node::RefreshActivation() {
    if (!_scene || !_scene->IsLive()) return;
    World& world = _scene->GetWorld();
    // Index loops: a lifecycle call may add components or children to this very node.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* component = _components[i].get();
        if (component->_destroyed) continue;
        // Re-read every time: an Awake or OnEnable may deactivate the node.
        const bool active = ActiveInHierarchy() && !DestroyQueuedInHierarchy();
        if (active && !component->_awake) {
            // Set before the call, so that a nested walk started from inside Awake does not wake
            // the component a second time.
            component->_awake = true;
            world.RegisterLive(component);
            component->Awake();
        }
        // Evaluated after Awake, which may have disabled the component, destroyed it or
        // deactivated the node.
        const bool shouldRun = ActiveInHierarchy() && component->_enabled && component->_awake && !component->_destroyed;
        if (shouldRun && !component->_enableCalled) {
            component->_enableCalled = true;
            component->OnEnable();
        } else if (!shouldRun && component->_enableCalled) {
            // The flag pairs the calls: OnDisable runs only after an OnEnable, and once for each.
            component->_enableCalled = false;
            component->OnDisable();
        }
    }
    for (size_t i = 0; i < _children.size();) {
        Node* child = _children[i].get();
        child->RefreshActivation();
        // A child's Awake may move it, or a sibling before it, to another parent: go on after wherever it
        // stands now, or from its old place when it has left, so that no sibling is passed over.
        if (i < _children.size() && _children[i].get() == child) {
            ++i;
            continue;
        }
        // With children A, B, C, if B's Awake moves A away, the list is B, C and index 1 holds C.
        // The search finds B at 0 and continues at 1 with C. If B itself left, nothing is found
        // and index 1 already holds C.
        for (size_t j = 0; j < _children.size(); ++j)
            if (_children[j].get() == child) {
                i = j + 1;
                break;
            }
    }
}

}  // namespace Engine
