// Node.h -- an object of the scene graph: name, active flag, layer, transform, children, components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

class Scene;

/// A node owns its children and its components. Root nodes are owned by their scene. World-space
/// values are derived from the parent chain and cached until something above changes.
class Node final : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // --- activity ---------------------------------------------------------------------------------
    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and every ancestor is active.
    bool ActiveInHierarchy() const;
    /// Runs Awake/OnEnable/OnDisable of the affected components inside the call when the node is live.
    void SetActive(bool active);

    // --- hierarchy --------------------------------------------------------------------------------
    Node* Parent() const { return _parent; }
    Scene* GetScene() const { return _scene; }
    /// Moves this node under `parent` (nullptr: a root of `parent`'s scene, or of this node's scene).
    /// With `worldPositionStays` the world pose is kept, else the local one. Moving a node under one of
    /// its own descendants is refused.
    void SetParent(Node* parent, bool worldPositionStays = true);
    /// Takes a detached subtree (built by a loader) as the last child; on a live node its lifecycle
    /// runs inside the call. Returns the new child.
    Node* AddChild(std::unique_ptr<Node> child);
    size_t ChildCount() const { return _children.size(); }
    Node* Child(size_t index) const { return _children[index].get(); }
    /// A descendant by "a/b/c" (names of children, inactive ones included); nullptr when absent.
    Node* Find(std::string_view path) const;
    /// "Root/Child/Grandchild" from the scene root.
    std::string Path() const;
    bool IsDescendantOf(const Node* ancestor) const;
    /// Queued for destruction at the end of the frame (children too).
    bool IsDestroyQueued() const { return _destroyQueued; }

    // --- transform (local) ------------------------------------------------------------------------
    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    Vector3 LocalEulerAngles() const;
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees);

    // --- transform (world) ------------------------------------------------------------------------
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const;
    /// Product of the scales up the chain (exact only without rotated non-uniform scale).
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 Forward() const;
    Vector3 Right() const;
    Vector3 Up() const;
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up());
    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }

    // --- components -------------------------------------------------------------------------------
    /// Adds a component; on a live, active node its Awake and OnEnable run inside the call.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(size_t index) const { return _components[index].get(); }

    /// The first component of type T on this node (enabled or not).
    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->_destroyed) return typed;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : _components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->_destroyed) out.push_back(typed);
    }
    /// This node, then its descendants depth-first; inactive nodes only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : _children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        GetComponents<T>(out);
        for (const auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    /// Grows whenever any node anywhere is re-parented, gains a child or a component, or loses a
    /// component: caches of "which component is above this node" stay valid while it stands still.
    static uint64_t StructureVersion() { return _structureVersion; }

    /// This node, then its ancestors upwards; inactive nodes only with `includeInactive`.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Node* node = this; node; node = node->_parent) {
            if (!includeInactive && !node->ActiveInHierarchy()) continue;
            if (T* found = node->GetComponent<T>()) return found;
        }
        return nullptr;
    }

private:
    friend class Scene;
    friend class World;
    friend class Component;

    void MarkWorldDirty();
    /// Recomputes the cached world matrix and rotation when this node or an ancestor moved.
    void RefreshWorld() const;
    /// Nothing under a node that is about to be destroyed may wake up.
    bool DestroyQueuedInHierarchy() const;
    void AttachTo(Scene* scene);
    /// Runs the lifecycle transitions of this subtree after activity or liveness changed.
    void RefreshActivation();

    std::string _name;
    bool _activeSelf = true;
    int _layer = 0;
    bool _destroyQueued = false;
    Node* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1, 1, 1};
    // The world pose, cached until this node or an ancestor moves.
    mutable Matrix4x4 _localToWorld;
    mutable Quaternion _worldRotation;
    mutable bool _worldDirty = true;
    static inline uint64_t _structureVersion = 0;
};

}  // namespace Engine
