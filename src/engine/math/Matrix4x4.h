// Matrix4x4.h -- 4x4 transform and projection matrices, column-major so they upload to OpenGL as they are.
#pragma once

#include <cassert>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

/// Column-major: element (row, col) lives at m[col * 4 + row], so the translation of a TRS is m[12..14].
/// Matrices act on column vectors: (A * B) applies B first. The default value is Identity.
///
/// View space is left-handed like the world: x right, y up, the camera looks down +z. Perspective and
/// Orthographic map it straight to OpenGL clip space (NDC z from -1 at near to +1 at far), so unlike the
/// classic OpenGL helpers they do not negate z: clip w is +z, not -z.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static constexpr Matrix4x4 Zero() { return {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}; }

    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr Vector4 GetColumn(int col) const { return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)}; }
    constexpr Vector4 GetRow(int row) const { return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)}; }
    constexpr void SetColumn(int col, const Vector4& v) {
        (*this)(0, col) = v.x, (*this)(1, col) = v.y, (*this)(2, col) = v.z, (*this)(3, col) = v.w;
    }
    /// The translation part, column 3.
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    static Matrix4x4 Translate(const Vector3& offset);
    /// Rotation matrix of a unit quaternion.
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    /// Translate(position) * Rotate(rotation) * Scale(scale): scales, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    /// Vertical field of view in degrees, aspect = width / height, 0 < nearPlane < farPlane.
    /// Bad parameters log an error and return Identity.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    /// Box [left, right] x [bottom, top] x [nearPlane, farPlane] of view space to the clip cube.
    /// An empty extent on any axis logs an error and returns Identity.
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    /// View matrix of a camera at position facing rotation: the inverse of TRS(position, rotation, One).
    /// Puts the camera at the origin looking down +z with +y up.
    static Matrix4x4 WorldToCamera(const Vector3& position, const Quaternion& rotation);
    /// View matrix of a camera at eye looking at target, keeping its top toward up (see LookRotation).
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::Up()) {
        return WorldToCamera(eye, Quaternion::LookRotation(target - eye, up));
    }

    float Determinant() const;
    /// The general inverse. A singular matrix (determinant 0) has none and gives Zero; callers that can
    /// meet one should test Determinant first.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;

    /// Full transform of a position including the projective divide by w (w = 0 gives a non-finite result).
    Vector3 MultiplyPoint(const Vector3& point) const;
    /// Position through the upper 3x4 only: the fast path for affine (TRS) matrices.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    /// Direction through the upper 3x3: translation does not apply.
    Vector3 MultiplyVector(const Vector3& direction) const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& a, const Vector4& v);
    /// Exact comparison of all sixteen elements.
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

}  // namespace Engine
