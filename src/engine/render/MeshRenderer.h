// MeshRenderer.h -- draws one primitive shape with its own material at its node.
#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/scene/Component.h"

namespace Engine {

/// `size` is the shape's bounding box in the node's local units (a box of size (2, 1, 1) is two units
/// wide; a capsule of size (0.6, 1.8, 0.6) is 1.8 tall with round ends of diameter 0.6). The material is
/// this renderer's own instance. Visible while enabled on an active node.
class MeshRenderer final : public Component {
public:
    PrimitiveShape Shape() const { return _shape; }
    const Vector3& Size() const { return _size; }
    void SetShape(PrimitiveShape shape);
    /// Negative or zero extents are refused with an error.
    void SetSize(const Vector3& size);

    Material& GetMaterial() { return _material; }
    const Material& GetMaterial() const { return _material; }

    /// The shared mesh drawn for the current shape and size.
    const Mesh& RenderMesh() const;
    /// Mesh space to world: the node's transform after the size's scaling.
    Matrix4x4 MeshToWorldMatrix() const;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;

    /// Picks the mesh and the scale that turns it into `_size`.
    void ResolveMesh();

    PrimitiveShape _shape = PrimitiveShape::Box;
    Vector3 _size = Vector3::One();
    Material _material;
    const Mesh* _mesh = nullptr;
    Vector3 _meshScale = Vector3::One();
    size_t _renderIndex = SIZE_MAX;  // slot in the render system's list while enabled
};

}  // namespace Engine
