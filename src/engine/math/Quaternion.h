// Quaternion.h -- rotations: building them from angles and directions, composing, interpolating, reading back.
#pragma once

#include "engine/math/Vector3.h"

namespace Engine {

/// A rotation as a unit quaternion. Every public angle is in degrees.
/// Euler angles apply z (roll about Forward) first, then x (pitch about Right), then y (yaw about Up), all about
/// world axes: Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
/// Positive angles turn Forward toward Right about Up, Forward toward Down about Right and Right toward Up
/// about Forward. There is deliberately no operator==: q and -q are the same rotation; use Approximately.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    /// Rotation by angleDegrees about axis (any length). A zero axis gives Identity.
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    /// See the type comment for the order; any angle is accepted, including negative and beyond 360.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

    /// Rotation whose +z points along forward and whose +y is as close to up as possible.
    /// Zero forward gives Identity. When forward is parallel to up (or up is zero) the result is the shortest
    /// turn from Forward to forward, so looking straight up keeps x as Right and puts the top of the view
    /// toward Back.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    /// Shortest turn taking direction from onto direction to (any lengths). Opposite directions turn
    /// 180 degrees about an axis perpendicular to from (Up when from is Forward). Zero input gives Identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    /// Euler angles that rebuild this rotation, each in [0, 360).
    /// x is read in [-90, 90] before wrapping, so Euler(120, 0, 0) reads back as (60, 180, 180), which is
    /// the same rotation. At x = +-90 (gimbal lock) only y - z (x = 90) or y + z (x = -90) is defined;
    /// all of it goes to y and z reads 0.
    Vector3 EulerAngles() const;
    /// Unit length; a zero quaternion gives Identity.
    Quaternion Normalized() const;

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Inverse rotation; for unit quaternions this is the conjugate. A zero quaternion gives Identity.
    static Quaternion Inverse(const Quaternion& rotation);
    /// Degrees of turn between two rotations, in [0, 180]; q and -q are 0 apart.
    static float Angle(const Quaternion& a, const Quaternion& b);
    /// Whether two rotations are within toleranceDegrees of each other.
    static bool Approximately(const Quaternion& a, const Quaternion& b, float toleranceDegrees = 1e-3f) {
        return Angle(a, b) <= toleranceDegrees;
    }

    /// Constant-speed interpolation along the shortest arc; t is clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    /// As Slerp, but t outside [0, 1] carries on along the same arc.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    /// Normalised component blend along the shortest arc; cheaper than Slerp, not constant speed. t is clamped.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    /// Turns from toward to by at most maxDegrees, landing exactly on to rather than overshooting.
    /// A negative maxDegrees turns away from to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

    /// Composition: (a * b) applies b first, then a.
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    /// Rotates a vector (q v q^-1); the quaternion is assumed to be unit length.
    friend Vector3 operator*(const Quaternion& rotation, const Vector3& v) {
        Vector3 axis{rotation.x, rotation.y, rotation.z};
        Vector3 t = Vector3::Cross(axis, v) * 2.0f;
        return v + t * rotation.w + Vector3::Cross(axis, t);
    }
    Quaternion& operator*=(const Quaternion& other) { return *this = *this * other; }
};

}  // namespace Engine
