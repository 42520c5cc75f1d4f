// BoxCollider.h -- an axis-aligned box in its node's frame.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// Size in metres before the node's scale; default 1 x 1 x 1.
class BoxCollider final : public Collider {
public:
    const Vector3& Size() const { return _size; }
    /// Negative components count as positive; the shape is rebuilt at once.
    void SetSize(const Vector3& size);

    ColliderShape Shape(const Vector3& scale) const override;
    /// Collider's fields and "size".
    void VisitFields(FieldVisitor& visitor) override;

private:
    Vector3 _size{1, 1, 1};
};

}  // namespace Engine
