// CapsuleCollider.cpp -- the capsule's scaled radius and height.
#include "engine/physics/CapsuleCollider.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Node.h"

namespace Engine {

// Keeps a capsule's radius, height and axis and scales them into a collider shape. The setters
// store a value and call ShapeChanged only when it differs from the old one. Loading writes the
// fields directly, past the setters, so the axis is checked once more on enabling.
void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider::SetDirection: " + std::to_string(direction) + " is not an axis (0, 1 or 2)");
        return;
    }
    if (_direction == direction) return;
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::OnEnable() {
    // Shape uses _direction as an index into scale, so a loaded value must be brought into 0..2
    // before Collider::OnEnable adds the collider to physics.
    if (_direction < 0 || _direction > 2) {
        Log::Error("CapsuleCollider: '" + GetNode().Path() + "' has direction " + std::to_string(_direction) +
                   ", not an axis (0, 1 or 2); using y");
        _direction = 1;
    }
    Collider::OnEnable();
}

ColliderShape CapsuleCollider::Shape(const Vector3& scale) const {
    ColliderShape shape;
    shape.Type = ColliderShape::Kind::Capsule;
    shape.Offset = Vector3::Scale(Center(), scale);
    const int axis = _direction;
    // The larger scale across the axis widens the radius: along y at scale (2, 3, 1), radius 0.5
    // becomes 1 and height 2 becomes 6.
    const float across = axis == 0 ? Mathf::Max(scale.y, scale.z)
                         : axis == 1 ? Mathf::Max(scale.x, scale.z)
                                     : Mathf::Max(scale.x, scale.y);
    shape.Radius = Mathf::Abs(_radius) * across;
    shape.Height = Mathf::Abs(_height) * scale[axis];
    shape.Direction = axis;
    return shape;
}

void CapsuleCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Visit("radius", _radius);
    visitor.Visit("height", _height);
    visitor.Visit("direction", _direction);
}

}  // namespace Engine
