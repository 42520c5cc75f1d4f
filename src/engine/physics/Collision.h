// Collision.h -- what a component is told when one of its colliders starts or stops touching another.
#pragma once

#include <array>

#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;

/// One point of a contact. The normal points from the other collider toward the receiving one.
struct ContactPoint {
    Vector3 Point;
    Vector3 Normal;
    /// Metres; negative when the shapes overlap.
    float Separation = 0;
};

/// A contact report, seen from the receiving collider. Valid only during the call that receives it:
/// keep Weak handles, never these pointers.
struct Collision {
    static constexpr int MaxContacts = 4;

    /// The receiver's own collider (on the receiving node, or a child collider of its body).
    Collider* ThisCollider = nullptr;
    Collider* OtherCollider = nullptr;
    /// The body the other collider moves with; nullptr for a static collider.
    Rigidbody* OtherRigidbody = nullptr;
    /// The total impulse of the step that began the contact (N·s, summed over every contact point),
    /// along the contact normal, toward the receiver. Divide its magnitude by the fixed step for a force.
    Vector3 Impulse;
    /// The receiver's velocity minus the other's (m/s), just before that step.
    Vector3 RelativeVelocity;
    std::array<ContactPoint, MaxContacts> Contacts;
    int ContactCount = 0;
};

}  // namespace Engine
