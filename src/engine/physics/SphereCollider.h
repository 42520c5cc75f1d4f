// SphereCollider.h -- a sphere around its centre.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// Radius in metres before the node's scale (the largest scale axis applies); default 0.5.
class SphereCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    /// A negative radius counts as positive; the shape is rebuilt at once.
    void SetRadius(float radius);

    ColliderShape Shape(const Vector3& scale) const override;
    /// Collider's fields and "radius".
    void VisitFields(FieldVisitor& visitor) override;

private:
    float _radius = 0.5f;
};

}  // namespace Engine
