// Mesh.h -- triangle geometry in a node's local space: positions, normals, texture coordinates, indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

/// Front faces wind so that Cross(b - a, c - a) points out of the surface (clockwise seen from outside in
/// this left-handed world). Positions, Normals and Uvs have one entry per vertex; every three Indices make
/// a triangle. A mesh is built once and then only read, so renderers may keep pointers to it.
struct Mesh {
    std::vector<Vector3> Positions;
    std::vector<Vector3> Normals;
    std::vector<Vector2> Uvs;
    std::vector<uint32_t> Indices;
    /// Axis-aligned box around every position; filled by RecalculateBounds.
    Vector3 BoundsMin;
    Vector3 BoundsMax;
    /// Largest distance of a position from the local origin, for sphere culling.
    float BoundingRadius = 0;

    size_t VertexCount() const { return Positions.size(); }
    size_t TriangleCount() const { return Indices.size() / 3; }

    /// Appends a vertex and returns its index.
    uint32_t AddVertex(const Vector3& position, const Vector3& normal, Vector2 uv);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void RecalculateBounds();
    /// Whether the arrays agree and every index is in range; otherwise `error` says what is wrong.
    bool Validate(std::string& error) const;
};

}  // namespace Engine
