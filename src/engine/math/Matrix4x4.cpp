// Matrix4x4.cpp -- transform builders, projections, products and the general inverse.
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace Engine {

// Builds 4x4 transforms and applies, multiplies and inverts them. Vectors are columns, so in a * b
// the right-hand matrix acts first, and elements lie column by column: index 12 is row 0 of the
// last column, where translations sit. The affine builders write only what differs from a
// default-constructed matrix and rely on that being the identity, while Perspective starts from
// zero. Determinant and Inverse share one cofactor computation, which WorldToCamera avoids by
// transposing a rotation.
Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 result;
    result.m[12] = offset.x;
    result.m[13] = offset.y;
    result.m[14] = offset.z;
    return result;
}

// Expects a unit quaternion; at any other length the terms below no longer form a pure rotation.
// For 90 degrees about z, z and w are both about 0.7071, so zz and wz are 0.5: the first column
// becomes (0, 1, 0) and the x axis turns onto +y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 result;
    result(0, 0) = 1 - 2 * (yy + zz);
    result(0, 1) = 2 * (xy - wz);
    result(0, 2) = 2 * (xz + wy);
    result(1, 0) = 2 * (xy + wz);
    result(1, 1) = 1 - 2 * (xx + zz);
    result(1, 2) = 2 * (yz - wx);
    result(2, 0) = 2 * (xz - wy);
    result(2, 1) = 2 * (yz + wx);
    result(2, 2) = 1 - 2 * (xx + yy);
    return result;
}

// A zero in any component makes the matrix singular, and Inverse then returns the zero matrix.
Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 result;
    result.m[0] = scale.x;
    result.m[5] = scale.y;
    result.m[10] = scale.z;
    return result;
}

// Gives the same transform as Translate * Rotate * Scale without the two matrix products.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 result = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling whole columns applies the scale before the rotation, along the object's own
        // axes; scaling rows would stretch the rotated result along the parent's axes.
        result(row, 0) *= scale.x;
        result(row, 1) *= scale.y;
        result(row, 2) *= scale.z;
    }
    result.m[12] = position.x;
    result.m[13] = position.y;
    result.m[14] = position.z;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Each comparison is negated as a whole so that a NaN argument, for which it is false, is
    // rejected too.
    if (!(fovYDegrees > 0 && fovYDegrees < 180) || !(aspect > 0) || !(nearPlane > 0) || !(farPlane > nearPlane)) {
        Log::Error("Matrix4x4::Perspective: need 0 < fovY < 180, aspect > 0 and 0 < near < far; got fovY " +
                   std::to_string(fovYDegrees) + ", aspect " + std::to_string(aspect) + ", near " +
                   std::to_string(nearPlane) + ", far " + std::to_string(farPlane));
        return Identity();
    }
    // Half the field of view sets the scale: 90 degrees gives tan(45) = 1 and a focal of 1, and
    // narrower angles give larger values.
    float focal = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = farPlane - nearPlane;
    Matrix4x4 result = Zero();
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    // With the next element this maps the near plane to -1 and the far plane to 1 after the divide
    // by w. For near 1 and far 3 they are 2 and -3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3 =
    // 1, and the midpoint z = 2 gives 0.5, as depth is not linear.
    result(2, 2) = (farPlane + nearPlane) / depth;
    result(2, 3) = -2.0f * farPlane * nearPlane / depth;
    // Clip w is the distance in front of the camera; the OpenGL helpers use -z because their view looks down -z.
    result(3, 2) = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    // Only a zero extent is refused, since it would divide by zero; swapped bounds pass and mirror
    // that axis.
    if (!(right != left) || !(top != bottom) || !(farPlane != nearPlane)) {
        Log::Error("Matrix4x4::Orthographic: empty view box (left " + std::to_string(left) + ", right " +
                   std::to_string(right) + ", bottom " + std::to_string(bottom) + ", top " + std::to_string(top) +
                   ", near " + std::to_string(nearPlane) + ", far " + std::to_string(farPlane) + ")");
        return Identity();
    }
    Matrix4x4 result;
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    // Positive, so depth grows with z as in Perspective: near lands on -1 and far on 1.
    result(2, 2) = 2.0f / (farPlane - nearPlane);
    // Moves the centre of the box to 0. For left 0 and right 800 the scale is 0.0025 and this is
    // -1, so x = 0 maps to -1 and x = 800 to 1.
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return result;
}

Matrix4x4 Matrix4x4::WorldToCamera(const Vector3& position, const Quaternion& rotation) {
    // Inverse of T * R is R^-1 * T^-1, and R^-1 of a rotation is its transpose.
    Matrix4x4 result = Rotate(rotation).Transpose();
    // The camera position has to be turned into camera axes before it is stored. An unrotated
    // camera at (0, 0, -10) gets the offset (0, 0, 10), which puts the world origin 10 units in
    // front of it.
    Vector3 offset = result.MultiplyVector(-position);
    result.m[12] = offset.x;
    result.m[13] = offset.y;
    result.m[14] = offset.z;
    return result;
}

namespace {

// Cofactors of the 4x4 in double, shared by Determinant and Inverse. inverse[i] is the adjugate in the same
// column-major layout; the determinant is the first column of a dotted with the first row of the adjugate.
double Adjugate(const float* a, double* inverse) {
    // Widened first because the sums below subtract products of similar size, where float would
    // lose many digits.
    double m[16];
    for (int i = 0; i < 16; ++i) m[i] = a[i];
    // Each entry is a signed 3x3 minor stored at the transposed place, so dividing by the
    // determinant is all Inverse has left to do. For a diagonal of 2, 4, 5, 1 this one is 4 * 5 *
    // 1 = 20, the determinant is 40, and 20 / 40 = 0.5 inverts the 2.
    inverse[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
                 m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inverse[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
                 m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inverse[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
                 m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inverse[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
                  m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inverse[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
                 m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inverse[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
                 m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inverse[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
                 m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inverse[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
                  m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inverse[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
                 m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inverse[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
                 m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inverse[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
                  m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inverse[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
                  m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inverse[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
                 m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inverse[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
                 m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inverse[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
                  m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inverse[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
                  m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    return m[0] * inverse[0] + m[1] * inverse[4] + m[2] * inverse[8] + m[3] * inverse[12];
}

}  // namespace

float Matrix4x4::Determinant() const {
    double adjugate[16];
    return static_cast<float>(Adjugate(m, adjugate));
}

Matrix4x4 Matrix4x4::Inverse() const {
    double adjugate[16];
    double determinant = Adjugate(m, adjugate);
    // The zero matrix is the sign of failure, also when the determinant is infinite or NaN. The
    // test is for exact zero, so a nearly singular matrix is still inverted and may give very
    // large elements.
    if (determinant == 0 || !std::isfinite(determinant)) return Zero();
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i) result.m[i] = static_cast<float>(adjugate[i] / determinant);
    return result;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) result(row, col) = (*this)(col, row);
    return result;
}

// For projections: the divide by w brings in perspective. It needs a nonzero w, which under
// Perspective equals the point's z, so points in the camera's own plane have no result.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    Vector4 clip = *this * Vector4::Point(p);
    return clip.XYZ() / clip.w;
}

// Skips the bottom row and the divide, which is right for TRS or WorldToCamera matrices but not
// for Perspective.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the last column, so translation has no effect on a direction; scale still changes its
// length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& d) const {
    return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
            m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

// The product is built in a separate matrix, so the result may be assigned back to either operand.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result = Matrix4x4::Zero();
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
            result(row, col) = sum;
        }
    return result;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Exact comparison with no tolerance: matrices that differ only by rounding are unequal, and one
// holding a NaN is unequal even to itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

}  // namespace Engine
