// Vector2.h -- 2D vector for screen positions, stick input and planar gameplay maths.
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

/// A plain value: copy freely. Angles are in degrees.
struct Vector2 {
    float x = 0;
    float y = 0;

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit length, or Zero when the length is below Mathf::Epsilon.
    Vector2 Normalized() const {
        float length = Magnitude();
        return length > Mathf::Epsilon ? Vector2{x / length, y / length} : Zero();
    }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 other) { x += other.x; y += other.y; return *this; }
    constexpr Vector2& operator-=(Vector2 other) { x -= other.x; y -= other.y; return *this; }
    constexpr Vector2& operator*=(float scale) { x *= scale; y *= scale; return *this; }
    constexpr Vector2& operator/=(float divisor) { x /= divisor; y /= divisor; return *this; }

    /// Exact comparison; use a tolerance for computed values.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float scale) { return {v.x * scale, v.y * scale}; }
    friend constexpr Vector2 operator*(float scale, Vector2 v) { return {v.x * scale, v.y * scale}; }
    friend constexpr Vector2 operator/(Vector2 v, float divisor) { return {v.x / divisor, v.y / divisor}; }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    /// t is clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

    /// Steps toward target by at most maxDistanceDelta, landing exactly on it rather than overshooting.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 delta = target - current;
        float distance = delta.Magnitude();
        if (distance == 0 || distance <= maxDistanceDelta) return target;
        return current + delta * (maxDistanceDelta / distance);
    }

    /// Unsigned angle between the two directions in [0, 180] degrees; 0 if either is zero.
    static float Angle(Vector2 from, Vector2 to) {
        float cross = from.x * to.y - from.y * to.x;
        float dot = Dot(from, to);
        if (cross == 0 && dot == 0) return 0;
        return std::atan2(Mathf::Abs(cross), dot) * Mathf::Rad2Deg;
    }

    /// Angle from `from` to `to` in (-180, 180]; positive is counter-clockwise (x toward y).
    static float SignedAngle(Vector2 from, Vector2 to) {
        float cross = from.x * to.y - from.y * to.x;
        return Angle(from, to) * Mathf::Sign(cross);
    }
};

}  // namespace Engine
