// PrimitiveMeshes.cpp -- generators for boxes, spheres, capsules, cylinders, cones and planes.
#include "engine/render/PrimitiveMeshes.h"

#include <cassert>
#include <cmath>
#include <memory>
#include <vector>

namespace Engine {

namespace {

const char* const ShapeNameList[] = {"box", "sphere", "capsule", "cylinder", "cone", "plane"};
constexpr int ShapeCount = 6;
const EnumNames ShapeNameTable{ShapeNameList, ShapeCount};
constexpr float Radius = 0.5f;

/// A quad with corners a, b = a + u, a + u + v, a + v where Cross(u, v) is the outward normal.
void AddFace(Mesh& mesh, const Vector3& centre, const Vector3& u, const Vector3& v) {
    const Vector3 normal = Vector3::Cross(u, v).Normalized();
    const uint32_t a = mesh.AddVertex(centre - u * 0.5f - v * 0.5f, normal, {0, 0});
    const uint32_t b = mesh.AddVertex(centre + u * 0.5f - v * 0.5f, normal, {1, 0});
    const uint32_t c = mesh.AddVertex(centre + u * 0.5f + v * 0.5f, normal, {1, 1});
    const uint32_t d = mesh.AddVertex(centre - u * 0.5f + v * 0.5f, normal, {0, 1});
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, d);
}

void BuildBox(Mesh& mesh) {
    const Vector3 right = Vector3::Right(), up = Vector3::Up(), forward = Vector3::Forward();
    // Each pair (u, v) has Cross(u, v) along the face's outward normal.
    AddFace(mesh, right * Radius, up, forward);
    AddFace(mesh, -right * Radius, forward, up);
    AddFace(mesh, up * Radius, forward, right);
    AddFace(mesh, -up * Radius, right, forward);
    AddFace(mesh, forward * Radius, right, up);
    AddFace(mesh, -forward * Radius, up, right);
}

void BuildPlane(Mesh& mesh) {
    const uint32_t first = static_cast<uint32_t>(mesh.VertexCount());
    AddFace(mesh, Vector3::Zero(), Vector3::Forward(), Vector3::Right());
    // Texture coordinates follow x and z, whichever way the quad was spanned.
    for (uint32_t i = first; i < mesh.VertexCount(); ++i)
        mesh.Uvs[i] = {mesh.Positions[i].x + 0.5f, mesh.Positions[i].z + 0.5f};
}

/// One ring of a surface of revolution about y: its height, its radius and the normal's (radial, y) parts.
struct Ring {
    float Y;
    float RingRadius;
    float NormalRadial;
    float NormalY;
};

/// Joins consecutive rings into quads (angle from +x toward +z). Triangles that collapse at a pole are left out.
void AddRevolution(Mesh& mesh, const std::vector<Ring>& rings) {
    const uint32_t first = static_cast<uint32_t>(mesh.VertexCount());
    const int columns = PrimitiveMeshes::Segments + 1;  // the seam column repeats the first, for its uvs
    for (size_t i = 0; i < rings.size(); ++i)
        for (int j = 0; j < columns; ++j) {
            const float angle = 2.0f * Mathf::Pi * static_cast<float>(j) / PrimitiveMeshes::Segments;
            const float c = std::cos(angle), s = std::sin(angle);
            const Ring& ring = rings[i];
            mesh.AddVertex({c * ring.RingRadius, ring.Y, s * ring.RingRadius},
                           Vector3{c * ring.NormalRadial, ring.NormalY, s * ring.NormalRadial}.Normalized(),
                           {static_cast<float>(j) / PrimitiveMeshes::Segments,
                            static_cast<float>(i) / static_cast<float>(rings.size() - 1)});
        }
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int j = 0; j < PrimitiveMeshes::Segments; ++j) {
            const uint32_t a = first + static_cast<uint32_t>(i * columns + j);
            const uint32_t b = a + 1;
            const uint32_t d = a + columns;
            const uint32_t c = d + 1;
            // Going up the rings and round the angle, (a, d, c) and (a, c, b) face outward.
            if (rings[i + 1].RingRadius > 0) mesh.AddTriangle(a, d, c);
            if (rings[i].RingRadius > 0) mesh.AddTriangle(a, c, b);
        }
}

void AddCap(Mesh& mesh, float y, bool facingUp) {
    const Vector3 normal = facingUp ? Vector3::Up() : Vector3::Down();
    const uint32_t centre = mesh.AddVertex({0, y, 0}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(mesh.VertexCount());
    for (int j = 0; j < PrimitiveMeshes::Segments; ++j) {
        const float angle = 2.0f * Mathf::Pi * static_cast<float>(j) / PrimitiveMeshes::Segments;
        const float c = std::cos(angle), s = std::sin(angle);
        mesh.AddVertex({c * Radius, y, s * Radius}, normal, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
    }
    for (int j = 0; j < PrimitiveMeshes::Segments; ++j) {
        const uint32_t current = first + static_cast<uint32_t>(j);
        const uint32_t next = first + static_cast<uint32_t>((j + 1) % PrimitiveMeshes::Segments);
        if (facingUp) mesh.AddTriangle(centre, next, current);
        else mesh.AddTriangle(centre, current, next);
    }
}

/// Rings of a half sphere from its pole to its equator (or back), shifted by yOffset.
void AddHemisphereRings(std::vector<Ring>& rings, bool upper, float yOffset, bool includeEquator) {
    const int steps = PrimitiveMeshes::Rings / 2;
    for (int k = 0; k <= steps; ++k) {
        if (k == steps && !includeEquator) break;
        // Lower half: from the south pole (-90) up to the equator; upper half: from the equator to the north pole.
        const float degrees = upper ? 90.0f * static_cast<float>(k) / steps : -90.0f + 90.0f * static_cast<float>(k) / steps;
        const float latitude = degrees * Mathf::Deg2Rad;
        const float radial = std::cos(latitude), vertical = std::sin(latitude);
        rings.push_back({vertical * Radius + yOffset, k == (upper ? steps : 0) ? 0.0f : radial * Radius, radial, vertical});
    }
}

void BuildSphere(Mesh& mesh) {
    std::vector<Ring> rings;
    AddHemisphereRings(rings, false, 0, false);
    AddHemisphereRings(rings, true, 0, true);
    AddRevolution(mesh, rings);
}

void BuildCapsule(Mesh& mesh, float ratio) {
    // Diameter 1, so the straight middle is ratio - 1 long and the half-sphere centres sit at +-(ratio - 1) / 2.
    const float middle = (ratio - 1.0f) * 0.5f;
    std::vector<Ring> rings;
    // Without a straight middle the two equators would coincide and make a band of zero height.
    AddHemisphereRings(rings, false, -middle, middle > 0);
    AddHemisphereRings(rings, true, middle, true);
    AddRevolution(mesh, rings);
}

void BuildCylinder(Mesh& mesh) {
    AddRevolution(mesh, {{-Radius, Radius, 1, 0}, {Radius, Radius, 1, 0}});
    AddCap(mesh, Radius, true);
    AddCap(mesh, -Radius, false);
}

void BuildCone(Mesh& mesh) {
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    AddRevolution(mesh, {{-Radius, Radius, 1, Radius}, {Radius, 0, 1, Radius}});
    AddCap(mesh, -Radius, false);
}

struct CachedCapsule {
    float Ratio;
    std::unique_ptr<Mesh> Built;
};

}  // namespace

const EnumNames& PrimitiveMeshes::ShapeNames() { return ShapeNameTable; }

Mesh PrimitiveMeshes::Build(PrimitiveShape shape, float capsuleRatio) {
    Mesh mesh;
    switch (shape) {
        case PrimitiveShape::Box: BuildBox(mesh); break;
        case PrimitiveShape::Sphere: BuildSphere(mesh); break;
        case PrimitiveShape::Capsule: BuildCapsule(mesh, QuantizeCapsuleRatio(capsuleRatio)); break;
        case PrimitiveShape::Cylinder: BuildCylinder(mesh); break;
        case PrimitiveShape::Cone: BuildCone(mesh); break;
        case PrimitiveShape::Plane: BuildPlane(mesh); break;
    }
    mesh.RecalculateBounds();
    return mesh;
}

const Mesh& PrimitiveMeshes::Get(PrimitiveShape shape) {
    // The capsule comes from its own cache, so that Get and Capsule(2) hand out the same mesh.
    if (shape == PrimitiveShape::Capsule) return Capsule(2);
    static std::unique_ptr<Mesh> meshes[ShapeCount];
    const int index = static_cast<int>(shape);
    assert(index >= 0 && index < ShapeCount);
    if (!meshes[index]) meshes[index] = std::make_unique<Mesh>(Build(shape));
    return *meshes[index];
}

float PrimitiveMeshes::QuantizeCapsuleRatio(float heightOverDiameter) {
    if (!(heightOverDiameter > 1)) return 1;
    const float clamped = Mathf::Min(heightOverDiameter, MaxCapsuleRatio);
    return std::round(clamped / CapsuleRatioStep) * CapsuleRatioStep;
}

const Mesh& PrimitiveMeshes::Capsule(float heightOverDiameter) {
    static std::vector<CachedCapsule> cache;
    const float ratio = QuantizeCapsuleRatio(heightOverDiameter);
    for (const CachedCapsule& cached : cache)
        if (cached.Ratio == ratio) return *cached.Built;
    cache.push_back({ratio, std::make_unique<Mesh>(Build(PrimitiveShape::Capsule, ratio))});
    return *cache.back().Built;
}

}  // namespace Engine
