// Component.h -- behaviour attached to a node; the lifecycle vocabulary of the whole game.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

class Node;
class Scene;
class World;
class FieldVisitor;
class Collider;
struct Collision;
namespace Di {
class Container;
}

/// Base of every behaviour. The world calls the lifecycle in a fixed order:
///   Inject (scene loads only, before any Awake) -> Awake (once, when the node is first active) ->
///   OnEnable (each time it becomes active and enabled) -> Start (once, before its first Update) ->
///   Update / LateUpdate (every frame while active and enabled) -> OnDisable -> OnDestroy (end of frame).
/// A component is owned by its node and dies with it.
class Component : public Object {
public:
    ~Component() override = default;

    Node& GetNode() const { return *_node; }
    Scene* GetScene() const;
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    /// Takes effect at once: OnEnable/OnDisable run inside the call when the node is active.
    void SetEnabled(bool enabled);
    /// True when the component is enabled and its node is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return _awake; }
    bool IsStarted() const { return _started; }

    /// Receives collaborators from the scene's container; components with an `Installer(...)` override
    /// this as `container.Inject(*this, &T::Installer)`. Runs before any Awake of the scene.
    virtual void Inject(Di::Container& container);
    /// The authored fields, by the names data files use.
    virtual void VisitFields(FieldVisitor& visitor);

    /// The class name, as data files and log lines spell it.
    const std::string& TypeName() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Physics reports, delivered after the fixed step that found them, to every active component on
    /// the node of the collider involved (and, for a compound body, on the body's node).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

private:
    friend class Node;
    friend class World;
    friend class PhysicsWorld;

    Node* _node = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not
    bool _started = false;
    bool _destroyQueued = false;
    bool _destroyed = false;
    size_t _liveIndex = SIZE_MAX;     // slot in the world's list of awoken components
    size_t _pendingIndex = SIZE_MAX;  // slot in the world's list of components waiting for Start
};

}  // namespace Engine
