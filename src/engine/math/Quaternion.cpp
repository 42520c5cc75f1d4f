// Quaternion.cpp -- the rotation constructors, read-back and interpolation that are too long to inline.
#include "engine/math/Quaternion.h"

#include <cmath>

namespace Engine {

namespace {

constexpr double DegToRadD = 3.14159265358979323846 / 180.0;
constexpr double RadToDegD = 180.0 / 3.14159265358979323846;

// Below this cos(pitch) the yaw and roll axes count as one (gimbal lock); see EulerAngles. Folding the
// roll into yaw there is off by about this many radians, well under a thousandth of a degree.
constexpr double GimbalCosine = 1e-5;

float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    // + 0.0 turns -0 into 0.
    float result = static_cast<float>(wrapped + 0.0);
    // A value a hair under 360 rounds up to it as a float; that is 0 on the circle.
    return result >= 360.0f ? 0.0f : result;
}

// Rotation from an orthonormal basis (the images of Right, Up and Forward), via the largest-diagonal
// branch so the square root never sees a tiny argument.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    double m00 = right.x, m01 = up.x, m02 = forward.x;
    double m10 = right.y, m11 = up.y, m12 = forward.y;
    double m20 = right.z, m21 = up.z, m22 = forward.z;
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0) {
        double s = 2.0 * std::sqrt(trace + 1.0);
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    return Quaternion{static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz), static_cast<float>(qw)}
        .Normalized();
}

}  // namespace

Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis) {
    Vector3 unit = axis.Normalized();
    if (unit == Vector3::Zero()) return Identity();
    double half = angleDegrees * DegToRadD * 0.5;
    float s = static_cast<float>(std::sin(half));
    return {unit.x * s, unit.y * s, unit.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    double hx = xDegrees * DegToRadD * 0.5, hy = yDegrees * DegToRadD * 0.5, hz = zDegrees * DegToRadD * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // Expanded product yaw * pitch * roll.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz),
            static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz),
            static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm == 0) return Vector3::Zero();
    qx /= norm, qy /= norm, qz /= norm, qw /= norm;

    // Rotation matrix entries; with R = Ry * Rx * Rz:
    //   m12 = -sin x, (m10, m11) = cos x (sin z, cos z), (m02, m22) = cos x (sin y, cos y).
    double m02 = 2 * (qx * qz + qw * qy);
    double m10 = 2 * (qx * qy + qw * qz);
    double m11 = 1 - 2 * (qx * qx + qz * qz);
    double m12 = 2 * (qy * qz - qw * qx);
    double m22 = 1 - 2 * (qx * qx + qy * qy);
    double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double pitch = std::atan2(-m12, cosX);
    double yaw, roll;
    if (cosX > GimbalCosine) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // With z = 0, m00 = cos y and m20 = -sin y.
        double m00 = 1 - 2 * (qy * qy + qz * qz);
        double m20 = 2 * (qx * qz - qw * qy);
        yaw = std::atan2(-m20, m00);
        roll = 0;
    }
    return {WrapDegrees(pitch * RadToDegD), WrapDegrees(yaw * RadToDegD), WrapDegrees(roll * RadToDegD)};
}

Quaternion Quaternion::Normalized() const {
    double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (length < Mathf::Epsilon) return Identity();
    return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length),
            static_cast<float>(w / length)};
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
    float sqrLength = Dot(rotation, rotation);
    if (sqrLength == 0) return Identity();
    return {-rotation.x / sqrLength, -rotation.y / sqrLength, -rotation.z / sqrLength, rotation.w / sqrLength};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The relative rotation conj(a) * b has half-angle atan2(|v|, |w|); atan2 keeps small angles precise
    // where acos(dot) would round them to zero, and it does not care about the operands' lengths.
    double ax = a.x, ay = a.y, az = a.z, aw = a.w;
    double bx = b.x, by = b.y, bz = b.z, bw = b.w;
    double rx = aw * bx - ax * bw - ay * bz + az * by;
    double ry = aw * by - ay * bw - az * bx + ax * bz;
    double rz = aw * bz - az * bw - ax * by + ay * bx;
    double rw = aw * bw + ax * bx + ay * by + az * bz;
    double vectorLength = std::sqrt(rx * rx + ry * ry + rz * rz);
    if (vectorLength == 0 && rw == 0) return 0;
    return static_cast<float>(2.0 * std::atan2(vectorLength, std::fabs(rw)) * RadToDegD);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion from = a.Normalized();
    Quaternion to = b.Normalized();
    if (Dot(from, to) < 0) to = {-to.x, -to.y, -to.z, -to.w};
    double fx = from.x, fy = from.y, fz = from.z, fw = from.w;
    double tx = to.x, ty = to.y, tz = to.z, tw = to.w;
    // The 4D angle between them (half the turn), from chord lengths so short arcs keep their precision.
    double dx = fx - tx, dy = fy - ty, dz = fz - tz, dw = fw - tw;
    double sx = fx + tx, sy = fy + ty, sz = fz + tz, sw = fw + tw;
    double angle = 2.0 * std::atan2(std::sqrt(dx * dx + dy * dy + dz * dz + dw * dw),
                                    std::sqrt(sx * sx + sy * sy + sz * sz + sw * sw));
    double weightFrom = 1.0 - t;
    double weightTo = t;
    if (angle > 1e-6) {
        double sine = std::sin(angle);
        weightFrom = std::sin((1.0 - t) * angle) / sine;
        weightTo = std::sin(t * angle) / sine;
    }
    return Quaternion{static_cast<float>(fx * weightFrom + tx * weightTo),
                      static_cast<float>(fy * weightFrom + ty * weightTo),
                      static_cast<float>(fz * weightFrom + tz * weightTo),
                      static_cast<float>(fw * weightFrom + tw * weightTo)}
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    float weightFrom = 1.0f - t;
    float weightTo = t * sign;
    return Quaternion{a.x * weightFrom + b.x * weightTo, a.y * weightFrom + b.y * weightTo,
                      a.z * weightFrom + b.z * weightTo, a.w * weightFrom + b.w * weightTo}
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    if (maxDegrees >= angle) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    // Lengths in double too: a float length rounds away the tiny difference of nearly opposite inputs.
    double ax = from.x, ay = from.y, az = from.z, bx = to.x, by = to.y, bz = to.z;
    double fromLength = std::sqrt(ax * ax + ay * ay + az * az), toLength = std::sqrt(bx * bx + by * by + bz * bz);
    if (fromLength < Mathf::Epsilon || toLength < Mathf::Epsilon) return Identity();
    ax /= fromLength, ay /= fromLength, az /= fromLength;
    bx /= toLength, by /= toLength, bz /= toLength;
    // The half-way direction h gives the rotation directly: (a x h, a . h). Building h from a + b stays
    // precise for nearly opposite inputs, where 1 + a . b would lose every digit.
    double hx = ax + bx, hy = ay + by, hz = az + bz;
    double halfLength = std::sqrt(hx * hx + hy * hy + hz * hz);
    if (halfLength < 1e-7) {
        // Opposite: any perpendicular axis works; prefer one built from Right so Forward -> Back turns about Up.
        Vector3 a{static_cast<float>(ax), static_cast<float>(ay), static_cast<float>(az)};
        Vector3 axis = Vector3::Cross(a, Vector3::Right());
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(a, Vector3::Up());
        axis = axis.Normalized();
        return {axis.x, axis.y, axis.z, 0};
    }
    hx /= halfLength, hy /= halfLength, hz /= halfLength;
    return Quaternion{static_cast<float>(ay * hz - az * hy), static_cast<float>(az * hx - ax * hz),
                      static_cast<float>(ax * hy - ay * hx), static_cast<float>(ax * hx + ay * hy + az * hz)}
        .Normalized();
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return Identity();
    Vector3 right = Vector3::Cross(up.Normalized(), f);
    // Closer to parallel than this (about a thousandth of a degree) the cross product has no usable direction.
    constexpr float ParallelSqr = 1e-10f;
    float rightSqr = right.SqrMagnitude();
    if (rightSqr < ParallelSqr) return FromToRotation(Vector3::Forward(), f);
    right /= std::sqrt(rightSqr);
    return FromBasis(right, Vector3::Cross(f, right), f);
}

}  // namespace Engine
