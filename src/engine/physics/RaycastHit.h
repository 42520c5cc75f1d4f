// RaycastHit.h -- the answer of a ray cast or a sphere sweep.
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Rigidbody;

/// Valid until the next physics step: keep Weak handles, not the pointers, beyond that.
struct RaycastHit {
    /// Where the ray (or the swept sphere's surface) meets the collider, in world space.
    Vector3 Point;
    /// The collider's surface normal at Point.
    Vector3 Normal;
    /// Metres from the origin along the direction; 0 for a sweep that starts inside the collider.
    float Distance = 0;
    Engine::Collider* Collider = nullptr;
    /// The body the collider moves with; nullptr for a static collider.
    Engine::Rigidbody* Rigidbody = nullptr;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

}  // namespace Engine
