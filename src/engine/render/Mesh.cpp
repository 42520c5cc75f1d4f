// Mesh.cpp -- building meshes vertex by vertex and checking them.
#include "engine/render/Mesh.h"

#include <cassert>

namespace Engine {

// Builds a mesh from parallel arrays that grow together, one entry per vertex in each. Vertices
// come before the triangles that name them, and RecalculateBounds must run again once positions
// have changed. Validate checks the arrays as they stand, since they are public and can also be
// filled directly.
uint32_t Mesh::AddVertex(const Vector3& position, const Vector3& normal, Vector2 uv) {
    Positions.push_back(position);
    Normals.push_back(normal);
    Uvs.push_back(uv);
    return static_cast<uint32_t>(Positions.size() - 1);
}

void Mesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    assert(a < Positions.size() && b < Positions.size() && c < Positions.size());
    Indices.push_back(a);
    Indices.push_back(b);
    Indices.push_back(c);
}

void Mesh::RecalculateBounds() {
    if (Positions.empty()) {
        BoundsMin = BoundsMax = Vector3::Zero();
        BoundingRadius = 0;
        return;
    }
    // Starting from a real position matters: a mesh spanning x 2 to 3 would get a box from 0 if it
    // started at zero.
    BoundsMin = BoundsMax = Positions.front();
    float radiusSquared = 0;
    for (const Vector3& position : Positions) {
        BoundsMin = Vector3::Min(BoundsMin, position);
        BoundsMax = Vector3::Max(BoundsMax, position);
        // Squares are compared so that one root at the end is enough. The distance is from the
        // origin, not the box centre: a lone vertex at (3, 4, 0) gives 5.
        radiusSquared = Mathf::Max(radiusSquared, position.SqrMagnitude());
    }
    BoundingRadius = std::sqrt(radiusSquared);
}

bool Mesh::Validate(std::string& error) const {
    if (Normals.size() != Positions.size() || Uvs.size() != Positions.size()) {
        error = "mesh has " + std::to_string(Positions.size()) + " positions but " + std::to_string(Normals.size()) +
                " normals and " + std::to_string(Uvs.size()) + " uvs";
        return false;
    }
    if (Indices.size() % 3 != 0) {
        error = "mesh index count " + std::to_string(Indices.size()) + " is not a multiple of 3";
        return false;
    }
    for (size_t i = 0; i < Indices.size(); ++i)
        if (Indices[i] >= Positions.size()) {
            error = "mesh index " + std::to_string(i) + " is " + std::to_string(Indices[i]) + ", past the " +
                    std::to_string(Positions.size()) + " vertices";
            return false;
        }
    return true;
}

}  // namespace Engine
