// LineIntersection.cpp -- the two geometric tests.
#include "hook/LineIntersection.h"

#include <cmath>

namespace Helpers {

using Engine::Vector2;
using Engine::Vector3;

// Two independent tests that solve for the crossing's parameters along each line, one in space and
// one in the plane.
bool LineIntersection::LineLineIntersection(Vector3& intersection, const Vector3& linePoint1, const Vector3& lineVec1,
                                            const Vector3& linePoint2, const Vector3& lineVec2) {
    const Vector3 w = linePoint2 - linePoint1;
    const Vector3 c12 = Vector3::Cross(lineVec1, lineVec2);
    const Vector3 c32 = Vector3::Cross(w, lineVec2);
    const float planar = Vector3::Dot(w, c12);
    const float squared = c12.SqrMagnitude();
    // Planar near zero rules out skew lines, squared above the limit rules out parallel ones. Both
    // limits are absolute, so very short direction vectors also count as parallel.
    if (std::fabs(planar) < 0.0001f && squared > 0.0001f) {
        const float s = Vector3::Dot(c32, c12) / squared;
        intersection = linePoint1 + lineVec1 * s;
        return true;
    }
    intersection = Vector3::Zero();
    return false;
}

bool LineIntersection::Intersects(const Vector2& p1, const Vector2& p2, const Vector2& p3, const Vector2& p4) {
    const float d = (p2.y - p1.y) * (p4.x - p3.x) - (p2.x - p1.x) * (p4.y - p3.y);
    const float u = ((p1.x - p3.x) * (p4.y - p3.y) + (p3.y - p1.y) * (p4.x - p3.x)) / d;
    // Parallel segments divide by zero; a NaN (0/0, collinear) is no crossing either.
    if (!std::isfinite(u)) return false;
    const float t = ((p2.y - p1.y) * (p3.x - p1.x) + (p2.x - p1.x) * (p1.y - p3.y)) / -d;
    // u runs along p1–p2 and t along p3–p4. For (0,0)–(4,0) and (1,-1)–(1,1), u is 0.25 and t 0.5:
    // a crossing.
    return u > 0 && u < 1 && t > 0 && t < 1;
}

}  // namespace Helpers
