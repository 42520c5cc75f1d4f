// SphereCollider.cpp -- the sphere's scaled radius.
#include "engine/physics/SphereCollider.h"

#include "engine/scene/FieldVisitor.h"

namespace Engine {

// Holds a sphere's radius and builds the collider's shape from it and a scale; setting an equal
// radius returns early, so ShapeChanged runs for real changes.
void SphereCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::Shape(const Vector3& scale) const {
    ColliderShape shape;
    shape.Type = ColliderShape::Kind::Sphere;
    shape.Offset = Vector3::Scale(Center(), scale);
    // Radius 0.5 under scale (1, 3, 2) gives 1.5.
    shape.Radius = Mathf::Abs(_radius) * Mathf::Max(scale.x, Mathf::Max(scale.y, scale.z));
    return shape;
}

void SphereCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Visit("radius", _radius);
}

}  // namespace Engine
