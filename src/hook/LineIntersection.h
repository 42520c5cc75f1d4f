// LineIntersection.h -- a 3D line-line intersection and a 2D segment crossing test.
#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Helpers {

class LineIntersection {
public:
    /// Where the infinite lines point1 + s·vec1 and point2 + t·vec2 meet. False, with `intersection`
    /// (0,0,0), when they are parallel or skew.
    static bool LineLineIntersection(Engine::Vector3& intersection, const Engine::Vector3& linePoint1,
                                     const Engine::Vector3& lineVec1, const Engine::Vector3& linePoint2,
                                     const Engine::Vector3& lineVec2);
    /// Whether segment p1–p2 crosses segment p3–p4; touching at an end point does not count.
    static bool Intersects(const Engine::Vector2& p1, const Engine::Vector2& p2, const Engine::Vector2& p3,
                           const Engine::Vector2& p4);
};

}  // namespace Helpers
