// Ray.h -- a half-line from an origin along a direction: what a tap on the screen becomes in the world.
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

/// Direction is unit length when built from a camera; GetPoint takes world units along it.
struct Ray {
    Vector3 Origin;
    Vector3 Direction = Vector3::Forward();

    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace Engine
