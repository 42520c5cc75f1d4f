// CapsuleCollider.h -- a capsule along one of its node's axes: the usual body of a character.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// Radius and total height (caps included) in metres before the node's scale; the axis is
/// Direction (0 = x, 1 = y, 2 = z). A height below twice the radius gives a sphere. Defaults:
/// radius 0.5, height 2, along y.
class CapsuleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    /// 0, 1 or 2; anything else is logged and ignored.
    void SetDirection(int direction);

    ColliderShape Shape(const Vector3& scale) const override;
    /// Collider's fields and "radius", "height", "direction".
    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace Engine
