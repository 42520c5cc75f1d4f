// Vector4.h -- four-component vector for homogeneous coordinates and matrix rows and columns.
#pragma once

#include <cassert>

#include "engine/math/Vector3.h"

namespace Engine {

/// A plain value: copy freely.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
    /// A position (w = 1) for multiplying by a matrix.
    static constexpr Vector4 Point(const Vector3& v) { return {v.x, v.y, v.z, 1}; }
    /// A direction (w = 0), which a matrix's translation leaves alone.
    static constexpr Vector4 Direction(const Vector3& v) { return {v.x, v.y, v.z, 0}; }
    /// Drops w without dividing by it.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    /// Component 0..3.
    constexpr float operator[](int index) const {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }
    constexpr float& operator[](int index) {
        assert(index >= 0 && index < 4);
        return index == 0 ? x : (index == 1 ? y : (index == 2 ? z : w));
    }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }
    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    friend constexpr Vector4 operator*(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
    friend constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }
    friend constexpr Vector4 operator/(const Vector4& v, float d) { return {v.x / d, v.y / d, v.z / d, v.w / d}; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

}  // namespace Engine
