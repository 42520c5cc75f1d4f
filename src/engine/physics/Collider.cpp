// Collider.cpp -- joining and leaving the simulation, and rebuilding after a change.
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/World.h"

namespace Engine {

// The world disables a component before destroying it; this only guards other ways of freeing a node.
Collider::~Collider() {
    if (_physics) _physics->RemoveCollider(*this);
}

void Collider::SetCenter(const Vector3& center) {
    if (_center == center) return;
    _center = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    if (_physics) _physics->RebuildCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return _physics ? _physics->AttachedRigidbody(*this) : nullptr; }

void Collider::VisitFields(FieldVisitor& visitor) {
    visitor.Visit("center", _center);
    visitor.Visit("isTrigger", _isTrigger);
}

void Collider::OnEnable() { GetWorld().GetSystem<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
    if (_physics) _physics->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (_physics) _physics->RebuildCollider(*this);
}

}  // namespace Engine
