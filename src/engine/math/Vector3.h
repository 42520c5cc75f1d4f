// Vector3.h -- 3D vector for positions, directions and scales in the left-handed world (x right, y up, z forward).
#pragma once

#include <cassert>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

/// A plain value: copy freely. Angles are in degrees.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }

    /// Component 0, 1 or 2.
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit length, or Zero when the length is below Mathf::Epsilon.
    Vector3 Normalized() const {
        float length = Magnitude();
        return length > Mathf::Epsilon ? Vector3{x / length, y / length, z / length} : Zero();
    }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& other) { x += other.x; y += other.y; z += other.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& other) { x -= other.x; y -= other.y; z -= other.z; return *this; }
    constexpr Vector3& operator*=(float scale) { x *= scale; y *= scale; z *= scale; return *this; }
    constexpr Vector3& operator/=(float divisor) { x /= divisor; y /= divisor; z /= divisor; return *this; }

    /// Exact comparison; use a tolerance for computed values.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(const Vector3& v, float scale) { return {v.x * scale, v.y * scale, v.z * scale}; }
    friend constexpr Vector3 operator*(float scale, const Vector3& v) { return {v.x * scale, v.y * scale, v.z * scale}; }
    friend constexpr Vector3 operator/(const Vector3& v, float divisor) { return {v.x / divisor, v.y / divisor, v.z / divisor}; }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// The usual a x b. In this left-handed world Cross(Up, Forward) == Right and Cross(Right, Up) == Forward.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }

    /// t is clamped to [0, 1].
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

    /// Steps toward target by at most maxDistanceDelta, landing exactly on it rather than overshooting.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        Vector3 delta = target - current;
        float distance = delta.Magnitude();
        if (distance == 0 || distance <= maxDistanceDelta) return target;
        return current + delta * (maxDistanceDelta / distance);
    }

    /// `vector` shortened to at most maxLength; shorter vectors come back unchanged.
    static Vector3 ClampMagnitude(const Vector3& vector, float maxLength) {
        float sqrLength = vector.SqrMagnitude();
        if (sqrLength <= maxLength * maxLength) return vector;
        return vector * (maxLength / std::sqrt(sqrLength));
    }

    /// The part of `vector` along onNormal (any length); Zero if onNormal is (near) zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal) {
        float sqrLength = onNormal.SqrMagnitude();
        if (sqrLength < Mathf::Epsilon * Mathf::Epsilon) return Zero();
        return onNormal * (Dot(vector, onNormal) / sqrLength);
    }

    /// `vector` with its component along planeNormal removed.
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
        return vector - Project(vector, planeNormal);
    }

    /// Mirrors direction off a surface; inNormal must be unit length.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& inNormal) {
        return direction - inNormal * (2.0f * Dot(direction, inNormal));
    }

    /// Unsigned angle between two directions in [0, 180] degrees; 0 if either is zero.
    /// Uses atan2 so that small angles keep their precision.
    static float Angle(const Vector3& from, const Vector3& to) {
        float crossLength = Cross(from, to).Magnitude();
        float dot = Dot(from, to);
        if (crossLength == 0 && dot == 0) return 0;
        return std::atan2(crossLength, dot) * Mathf::Rad2Deg;
    }

    /// Angle from `from` to `to` in [-180, 180], positive in the sense Quaternion::AngleAxis(angle, axis) turns,
    /// so SignedAngle(Forward, Right, Up) == 90. A 180 degree turn reads as +180.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
};

}  // namespace Engine
