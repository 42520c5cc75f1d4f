// Thumbnails.cpp -- gathers a model's meshes and frames a camera on them for one picture.
#include "engine/render/Thumbnails.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace Engine {

namespace {
constexpr float FieldOfView = 30;
// The bounds' radius takes this share of the picture's half height.
constexpr float Fill = 1.3f;
}  // namespace

bool Thumbnails::Request(const std::string& name, const Node& model, const ThumbnailFraming& framing, bool replace) {
    if (!replace && Known(name)) return false;
    std::vector<MeshRenderer*> renderers;
    const_cast<Node&>(model).GetComponentsInChildren<MeshRenderer>(renderers, true);
    auto request = std::make_unique<ThumbnailRequest>();
    request->Name = name;
    request->Background = framing.Background;
    // In the model's own space: where the model stands in the scene changes nothing.
    const Matrix4x4 toModel = model.WorldToLocalMatrix();
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (MeshRenderer* renderer : renderers) {
        if (!renderer->Enabled()) continue;
        // A model kept inactive has not woken yet: its mesh is resolved from its size here.
        renderer->SetSize(renderer->Size());
        const Mesh& mesh = renderer->RenderMesh();
        const Matrix4x4 meshToModel = toModel * renderer->MeshToWorldMatrix();
        request->Materials.push_back(std::make_unique<Material>(renderer->GetMaterial()));
        request->Items.push_back({&mesh, meshToModel, request->Materials.back().get()});
        for (const Vector3& corner :
             {mesh.BoundsMin, mesh.BoundsMax, Vector3{mesh.BoundsMin.x, mesh.BoundsMax.y, mesh.BoundsMin.z},
              Vector3{mesh.BoundsMax.x, mesh.BoundsMin.y, mesh.BoundsMax.z}}) {
            const Vector3 p = meshToModel.MultiplyPoint3x4(corner);
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    }
    if (request->Items.empty()) return false;
    const Vector3 centre = (low + high) * 0.5f;
    const float radius = std::max(Vector3::Distance(low, high) * 0.5f, 0.001f);
    const float distance = radius / std::tan(FieldOfView * 0.5f * 3.14159265f / 180.0f) / Fill;
    const Vector3 direction = framing.Direction.Normalized();
    request->CameraPosition = centre - direction * distance;
    request->View = Matrix4x4::LookAt(request->CameraPosition, centre);
    request->Projection = Matrix4x4::Perspective(FieldOfView, 1, distance * 0.1f, distance + radius * 4);
    std::erase_if(_pending, [&name](const auto& pending) { return pending->Name == name; });
    _pending.push_back(std::move(request));
    _known.insert(name);
    return true;
}

}  // namespace Engine
