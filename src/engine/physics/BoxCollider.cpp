// BoxCollider.cpp -- the box's scaled half extents.
#include "engine/physics/BoxCollider.h"

#include "engine/scene/FieldVisitor.h"

namespace Engine {

// Keeps a box size and turns it into scaled half extents when asked for the shape; setting an
// equal size returns early and so costs no rebuild.
void BoxCollider::SetSize(const Vector3& size) {
    if (_size == size) return;
    _size = size;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape(const Vector3& scale) const {
    ColliderShape shape;
    shape.Type = ColliderShape::Kind::Box;
    shape.Offset = Vector3::Scale(Center(), scale);
    const Vector3 size = Vector3::Scale(_size, scale);
    // The absolute value keeps extents non-negative: size -2 at scale 3 gives a half extent of 3.
    shape.HalfExtents = {Mathf::Abs(size.x) * 0.5f, Mathf::Abs(size.y) * 0.5f, Mathf::Abs(size.z) * 0.5f};
    return shape;
}

void BoxCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Visit("size", _size);
}

}  // namespace Engine
