// MeshRenderer.cpp -- mesh choice for a shape and size, and registration with the render system.
#include "engine/render/MeshRenderer.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {

// Turns a shape and a size into a shared primitive mesh plus a scale, and keeps the renderer
// listed with the RenderSystem while enabled. SetShape, SetSize and Awake all end in ResolveMesh,
// which sets _mesh and _meshScale together; MeshToWorldMatrix then puts that scale under the
// node's transform.
bool UsableSize(const Vector3& size) { return size.x > 0 && size.y > 0 && size.z > 0; }

std::string Describe(const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace

void MeshRenderer::SetShape(PrimitiveShape shape) {
    _shape = shape;
    ResolveMesh();
}

void MeshRenderer::SetSize(const Vector3& size) {
    if (!UsableSize(size)) {
        Log::Error("MeshRenderer::SetSize: every extent must be positive, got " + Describe(size));
        return;
    }
    _size = size;
    ResolveMesh();
}

// Before the first ResolveMesh there is no chosen mesh, so the shape's standard one stands in.
const Mesh& MeshRenderer::RenderMesh() const { return _mesh ? *_mesh : PrimitiveMeshes::Get(_shape); }

Matrix4x4 MeshRenderer::MeshToWorldMatrix() const {
    Matrix4x4 matrix = GetNode().LocalToWorldMatrix();
    // Scaling the mesh first is scaling the first three columns.
    for (int row = 0; row < 3; ++row) {
        matrix(row, 0) *= _meshScale.x;
        matrix(row, 1) *= _meshScale.y;
        matrix(row, 2) *= _meshScale.z;
    }
    return matrix;
}

void MeshRenderer::ResolveMesh() {
    if (_shape == PrimitiveShape::Capsule) {
        const float diameter = Mathf::Max(_size.x, _size.z);
        // For size (0.6, 1.8, 0.6) the ratio is 3. If quantizing keeps it, the scale is 0.6 on
        // each axis and the ends stay round. Dividing the height by the quantized ratio keeps the
        // full height right even when the ratio was rounded.
        const float ratio = PrimitiveMeshes::QuantizeCapsuleRatio(_size.y / diameter);
        _mesh = &PrimitiveMeshes::Capsule(ratio);
        _meshScale = {_size.x, _size.y / ratio, _size.z};
        return;
    }
    _mesh = &PrimitiveMeshes::Get(_shape);
    // A plane has no thickness to scale, so its y extent is ignored.
    _meshScale = _shape == PrimitiveShape::Plane ? Vector3{_size.x, 1, _size.z} : _size;
}

void MeshRenderer::VisitFields(FieldVisitor& visitor) {
    Fields::Enum(visitor, "shape", _shape, PrimitiveMeshes::ShapeNames());
    visitor.Visit("size", _size);
    // Through copies, so that loading writes the material and a dump shows what it holds now.
    Color color = _material.GetColor();
    visitor.Visit("color", color);
    _material.SetColor(color);
    std::string texture = _material.MainTextureName();
    visitor.Visit("texture", texture);
    // Goes through SetTexture so that the pattern follows the name; an unchanged name is left
    // alone.
    if (texture != _material.MainTextureName()) _material.SetTexture(Material::MainTexture, std::move(texture));
    Color patternColor = _material.PatternColorValue();
    visitor.Visit("patternColor", patternColor);
    _material.SetColor(Material::PatternColor, patternColor);
    float rim = _material.RimValue();
    visitor.Visit("rim", rim);
    _material.SetFloat(Material::RimLight, Mathf::Clamp01(rim));
}

void MeshRenderer::Awake() {
    // Loaded sizes have not passed SetSize, and ResolveMesh divides by the capsule's diameter, so
    // the check must come first.
    if (!UsableSize(_size)) {
        Log::Error("MeshRenderer on '" + GetNode().Path() + "': size " + Describe(_size) +
                   " needs positive extents; using (1, 1, 1)");
        _size = Vector3::One();
    }
    ResolveMesh();
}

void MeshRenderer::OnEnable() { GetWorld().GetSystem<RenderSystem>().AddRenderer(this); }

void MeshRenderer::OnDisable() {
    if (RenderSystem* system = GetWorld().FindSystem<RenderSystem>()) system->RemoveRenderer(this);
}

}  // namespace Engine
