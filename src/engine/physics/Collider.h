// Collider.h -- base of the shapes physics sees: centre, trigger flag, and the body it belongs to.
#pragma once

#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
struct ColliderEntry;

/// A collider's shape in its node's frame with the node's scale applied, as physics builds it.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind Type = Kind::Box;
    /// The scaled centre.
    Vector3 Offset;
    Vector3 HalfExtents;
    float Radius = 0;
    /// Capsule: total length including both caps, along Direction (0 = x, 1 = y, 2 = z).
    float Height = 0;
    int Direction = 1;
};

/// A collider joins the simulation while it is active and enabled. It moves with the nearest active,
/// enabled Rigidbody on its node or above; without one it is static (moving its node still moves
/// it). Several colliders under one Rigidbody form one body, whose centre of mass is their
/// volume-weighted middle; a child collider's offset within the body is read when the body is built
/// (adding, removing or resizing a collider rebuilds it). A trigger never pushes anything; it reports
/// OnTriggerEnter/Exit instead. Layers are re-read at every step: a static collider or a trigger
/// collides by its own node's layer, a body's solid colliders by the body node's layer; queries
/// always test the collider's own node layer.
class Collider : public Component {
public:
    ~Collider() override;

    const Vector3& Center() const { return _center; }
    /// Offset of the shape in the node's frame (before the node's scale). Rebuilds the shape.
    void SetCenter(const Vector3& center);
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);

    /// The body this collider moves with; nullptr when static or not in the simulation.
    Rigidbody* AttachedRigidbody() const;
    /// Whether it is in the simulation now (active, enabled and in a live scene).
    bool IsSimulated() const { return _entry != nullptr; }

    /// The shape for a node whose lossy scale is `scale` (component-wise absolute values).
    virtual ColliderShape Shape(const Vector3& scale) const = 0;

    /// "center", "isTrigger".
    void VisitFields(FieldVisitor& visitor) override;

protected:
    Collider() = default;

    void OnEnable() override;
    void OnDisable() override;
    /// Subclasses call this after changing a size.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    Vector3 _center;
    bool _isTrigger = false;
    PhysicsWorld* _physics = nullptr;
    ColliderEntry* _entry = nullptr;
};

}  // namespace Engine
