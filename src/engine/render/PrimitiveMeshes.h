// PrimitiveMeshes.h -- the low-poly shapes scenes are built from, generated in code and shared.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/scene/FieldVisitor.h"

namespace Engine {

/// Named in data as "box", "sphere", "capsule", "cylinder", "cone", "plane".
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane };

/// Every shape is centred on its local origin and fits the unit cube [-0.5, 0.5]^3, so a renderer's size
/// is the shape's bounding box: box 1 x 1 x 1, sphere of diameter 1, cylinder and cone of diameter 1 and
/// height 1 along y (the cone's tip up), plane 1 x 1 on xz facing +y. A capsule keeps round ends whatever
/// its proportions, so its mesh depends on height / diameter (1 is a sphere); Capsule() quantises that
/// ratio and keeps one mesh per step. Meshes are built on first use and live until the process ends.
class PrimitiveMeshes {
public:
    PrimitiveMeshes() = delete;

    /// Around the y axis; the poles of spheres and capsules have Rings / 2 rings each side of the equator.
    static constexpr int Segments = 16;
    static constexpr int Rings = 10;
    /// Capsule proportions are rounded to this step.
    static constexpr float CapsuleRatioStep = 0.25f;
    /// Beyond this the capsule is drawn stretched rather than given yet another mesh.
    static constexpr float MaxCapsuleRatio = 16;

    static const EnumNames& ShapeNames();

    /// The shared mesh of a shape; a capsule of height 2 and diameter 1.
    static const Mesh& Get(PrimitiveShape shape);
    /// A capsule of diameter 1 and height `heightOverDiameter` (at least 1), rounded to CapsuleRatioStep.
    static const Mesh& Capsule(float heightOverDiameter);
    /// The ratio Capsule() builds for a requested one.
    static float QuantizeCapsuleRatio(float heightOverDiameter);

    /// A fresh mesh (not cached), for tests and tools.
    static Mesh Build(PrimitiveShape shape, float capsuleRatio = 2);
};

}  // namespace Engine
