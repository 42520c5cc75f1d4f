// MathPrint.h -- stream output for the math types, so logs and test failures show readable values.
#pragma once

#include <ostream>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

inline std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

inline std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

inline std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

/// Components plus the Euler reading, which is what a reader usually wants to see.
inline std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << "(x " << q.x << ", y " << q.y << ", z " << q.z << ", w " << q.w << "; euler " << q.EulerAngles()
               << ')';
}

inline std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

/// Row by row, the way the matrix is written on paper (storage is column-major).
inline std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    out << '[';
    for (int row = 0; row < 4; ++row) out << (row ? "; " : "") << matrix.GetRow(row);
    return out << ']';
}

}  // namespace Engine
