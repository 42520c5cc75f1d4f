// RenderSystem.cpp -- registration, frustum culling and the frame snapshot.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRunner.h"
#include "engine/render/SceneTheme.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

namespace {

template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

/// The six planes of a view-projection matrix, each normalised so that a*x + b*y + c*z + d is the
/// signed distance (positive inside).
struct Frustum {
    Vector4 Planes[6];

    explicit Frustum(const Matrix4x4& viewProjection) {
        const Vector4 r0 = viewProjection.GetRow(0), r1 = viewProjection.GetRow(1);
        const Vector4 r2 = viewProjection.GetRow(2), r3 = viewProjection.GetRow(3);
        const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            const float length = raw[i].XYZ().Magnitude();
            Planes[i] = length > 0 ? raw[i] / length : raw[i];
        }
    }

    bool SphereVisible(const Vector3& centre, float radius) const {
        for (const Vector4& plane : Planes)
            if (plane.x * centre.x + plane.y * centre.y + plane.z * centre.z + plane.w < -radius) return false;
        return true;
    }
};

float LargestAxisScale(const Matrix4x4& m) {
    const float x = m.GetColumn(0).XYZ().SqrMagnitude();
    const float y = m.GetColumn(1).XYZ().SqrMagnitude();
    const float z = m.GetColumn(2).XYZ().SqrMagnitude();
    return std::sqrt(Mathf::Max(x, Mathf::Max(y, z)));
}

/// Positions within this distance count as the same pose (the physics writes them, nothing rounds them).
constexpr float SamePoseTolerance = 1e-5f;

}  // namespace

RenderSystem::RenderSystem(World& world) : _world(world) {
    _items.reserve(256);
    _renderers.reserve(256);
    _poses.reserve(256);
    _particleBatches.reserve(64);
    _ropeItems.reserve(16);
    _ropeEnds.reserve(16);
    _shadows.reserve(128);
    _shadowPoses.reserve(128);
    _shadowItems.reserve(128);
    // A hook rather than OnFixedStep: hooks run after every system's step, so the physics has moved its
    // bodies whichever system was created first.
    world.AddFrameHook(FramePhase::FixedStep, [this] { RecordStepPoses(); });
}

void RenderSystem::RecordStepPoses() {
    if (!Gathering()) return;
    // A registered renderer's ancestors are all active, so the lookup ignores activity and its answer
    // changes only with the structure of the tree.
    const bool restructured = _structureVersion != Node::StructureVersion();
    _structureVersion = Node::StructureVersion();
    for (size_t i = 0; i < _renderers.size(); ++i) RecordStepPose(_renderers[i]->GetNode(), _poses[i], restructured);
    for (size_t i = 0; i < _shadows.size(); ++i) RecordStepPose(_shadows[i]->GetNode(), _shadowPoses[i], restructured);
}

void RenderSystem::RecordStepPose(const Node& node, StepPoses& poses, bool restructured) {
    if (restructured || !poses.CarrierKnown) {
        poses.Carrier = node.GetComponentInParent<Rigidbody>(true);
        poses.CarrierKnown = true;
    }
    Rigidbody* body = poses.Carrier.Get();
    if (!body || body->IsKinematic() || !body->IsSimulated()) {
        poses.Body = nullptr;
        return;
    }
    const Vector3 position = body->Position();
    const Quaternion rotation = body->Rotation();
    if (poses.Body.Get() == body) {
        poses.PreviousPosition = poses.CurrentPosition;
        poses.PreviousRotation = poses.CurrentRotation;
    } else {
        poses.Body = body;
        poses.PreviousPosition = position;
        poses.PreviousRotation = rotation;
    }
    poses.CurrentPosition = position;
    poses.CurrentRotation = rotation;
}

Matrix4x4 RenderSystem::Interpolated(const StepPoses& poses, const Matrix4x4& meshToWorld, float alpha) const {
    const Rigidbody* body = poses.Body.Get();
    if (!body || body->IsKinematic() || !body->IsSimulated()) return meshToWorld;
    const Node& node = body->GetNode();
    // Moved by game code since the step: that pose is the truth, there is nothing to blend from.
    if (Vector3::Distance(node.Position(), poses.CurrentPosition) > SamePoseTolerance) return meshToWorld;
    const Vector3 position = Vector3::LerpUnclamped(poses.PreviousPosition, poses.CurrentPosition, alpha);
    const Quaternion rotation = Quaternion::Slerp(poses.PreviousRotation, poses.CurrentRotation, alpha);
    const Matrix4x4 current = Matrix4x4::TRS(poses.CurrentPosition, poses.CurrentRotation, Vector3::One());
    return Matrix4x4::TRS(position, rotation, Vector3::One()) * current.Inverse() * meshToWorld;
}

Camera* RenderSystem::MainCamera() const {
    for (Camera* camera : _cameras)
        if (camera->IsMain()) return camera;
    return _cameras.empty() ? nullptr : _cameras.front();
}

void RenderSystem::AddCamera(Camera* camera) { _cameras.push_back(camera); }
void RenderSystem::RemoveCamera(Camera* camera) { RemoveKeepingOrder(_cameras, camera); }
void RenderSystem::AddLight(DirectionalLight* light) { _lights.push_back(light); }
void RenderSystem::RemoveLight(DirectionalLight* light) { RemoveKeepingOrder(_lights, light); }
void RenderSystem::AddTheme(SceneTheme* theme) { _themes.push_back(theme); }
void RenderSystem::RemoveTheme(SceneTheme* theme) { RemoveKeepingOrder(_themes, theme); }

void RenderSystem::AddRenderer(MeshRenderer* renderer) {
    assert(renderer->_renderIndex == SIZE_MAX && "a mesh renderer registered twice");
    renderer->_renderIndex = _renderers.size();
    _renderers.push_back(renderer);
    _poses.emplace_back();
}

void RenderSystem::RemoveRenderer(MeshRenderer* renderer) {
    const size_t index = renderer->_renderIndex;
    if (index >= _renderers.size() || _renderers[index] != renderer) return;
    // Order does not matter here (the renderer sorts for batching), so the last one fills the hole.
    _renderers[index] = _renderers.back();
    _renderers[index]->_renderIndex = index;
    _renderers.pop_back();
    _poses[index] = std::move(_poses.back());
    _poses.pop_back();
    renderer->_renderIndex = SIZE_MAX;
}

void RenderSystem::AddShadow(BlobShadow* shadow) {
    assert(shadow->_renderIndex == SIZE_MAX && "a blob shadow registered twice");
    shadow->_renderIndex = _shadows.size();
    _shadows.push_back(shadow);
    _shadowPoses.emplace_back();
}

void RenderSystem::RemoveShadow(BlobShadow* shadow) {
    const size_t index = shadow->_renderIndex;
    if (index >= _shadows.size() || _shadows[index] != shadow) return;
    _shadows[index] = _shadows.back();
    _shadows[index]->_renderIndex = index;
    _shadows.pop_back();
    _shadowPoses[index] = std::move(_shadowPoses.back());
    _shadowPoses.pop_back();
    shadow->_renderIndex = SIZE_MAX;
}

void RenderSystem::GatherShadows(const Matrix4x4& viewProjection, float alpha) {
    const Frustum frustum(viewProjection);
    for (size_t i = 0; i < _shadows.size(); ++i) {
        const BlobShadow& shadow = *_shadows[i];
        const Matrix4x4 pose = Interpolated(_shadowPoses[i], shadow.GetNode().LocalToWorldMatrix(), alpha);
        const Vector3 position = pose.GetPosition();
        const float ground = shadow.GroundHeight();
        if (position.y < ground) continue;
        // Rising above its rest height the shadow spreads by half again and fades out.
        const float rise = Mathf::Clamp01((position.y - ground - shadow.RestHeight()) / shadow.FadeHeight());
        const float opacity = shadow.Opacity() * (1 - rise);
        if (opacity <= 0) continue;
        const float spread = 1 + 0.5f * rise;
        // The heading on the ground: the node's forward with its tilt dropped (its right when it points
        // straight up or down, as a tumbling body can).
        Vector3 forward = pose.GetColumn(2).XYZ();
        forward.y = 0;
        if (forward.SqrMagnitude() < 1e-6f) {
            const Vector3 right = pose.GetColumn(0).XYZ();
            forward = {-right.z, 0, right.x};
        }
        forward = forward.SqrMagnitude() > 1e-12f ? forward.Normalized() : Vector3::Forward();
        const Vector3 across{forward.z, 0, -forward.x};
        const Vector2& size = shadow.Size();
        const Vector3 centre{position.x, ground, position.z};
        const float halfX = 0.5f * size.x * spread, halfZ = 0.5f * size.y * spread;
        if (!frustum.SphereVisible(centre, Mathf::Max(halfX, halfZ))) continue;
        _shadowItems.push_back({centre, across * halfX, forward * halfZ, opacity});
    }
}

void RenderSystem::GatherRopes() {
    const RopeSystem* ropes = _world.FindSystem<RopeSystem>();
    if (!ropes || ropes->RopeCount() == 0) {
        _ropeEnds.clear();
        return;
    }
    // Ends are remembered per rope in the rope system's order; a rope seen anew starts afresh.
    _ropeEnds.resize(ropes->Ropes().size());
    size_t slot = 0;
    for (const Rope* rope : ropes->Ropes()) {
        RopeEnds& ends = _ropeEnds[slot++];
        if (ends.Owner != rope) ends = {rope, nullptr, nullptr, nullptr, nullptr};
        const std::span<const Vector3> points = rope->Points();
        if (points.size() < 2 || rope->Radius() <= 0) continue;
        // A pointer that changed was just set by live code, so a handle made from it now is sound.
        if (rope->StartNode() != ends.StartSeen) {
            ends.StartSeen = rope->StartNode();
            ends.Start = rope->StartNode();
        }
        if (rope->EndNode() != ends.EndSeen) {
            ends.EndSeen = rope->EndNode();
            ends.End = rope->EndNode();
        }
        // The ends' nodes move every frame, the chain only at fixed steps.
        const Node* start = ends.Start.Get();
        const Node* end = ends.End.Get();
        const Vector3 startShift = start ? start->Position() - points.front() : Vector3::Zero();
        const Vector3 endShift = end ? end->Position() - points.back() : Vector3::Zero();
        // Taut from a fifth over the rest length, fully straight at twice it.
        const float overLength = rope->CurrentLength() / Mathf::Max(rope->RestLength(), 1e-4f);
        const float tightening = Mathf::Clamp01((overLength - 1.2f) / 0.8f);
        _ropeItems.push_back({points, rope->Radius(), rope->GetColor(), startShift, endShift, tightening});
    }
}

bool RenderSystem::Gathering() const { return _renderer != &_nullRenderer || _gatherWithoutRenderer; }

void RenderSystem::OnRender() {
    if (!Gathering()) return;
    RenderFrame& frame = _frame;
    frame.FrameNumber = _world.GetTime().FrameCount();
    frame.ScreenWidth = Camera::ScreenWidth();
    frame.ScreenHeight = Camera::ScreenHeight();
    frame.Sky = _themes.empty() ? SkyGradient{} : _themes.front()->Sky();
    if (!_lights.empty()) {
        const DirectionalLight& light = *_lights.front();
        frame.LightDirection = light.Direction();
        frame.LightColor = light.LightColor();
        frame.LightIntensity = light.Intensity();
        frame.Ambient = light.AmbientColor();
        frame.RimColor = light.RimColor() * light.RimIntensity();
    } else {
        frame.LightDirection = RenderFrame{}.LightDirection;
        frame.LightColor = Color::White();
        frame.LightIntensity = 1;
        frame.Ambient = RenderFrame{}.Ambient;
        frame.RimColor = RenderFrame{}.RimColor;
    }

    _items.clear();
    _shadowItems.clear();
    const Camera* camera = MainCamera();
    frame.HasCamera = camera != nullptr;
    if (camera) {
        frame.View = camera->WorldToCameraMatrix();
        frame.Projection = camera->ProjectionMatrix();
        frame.CameraPosition = camera->GetNode().Position();
        frame.NearClipPlane = camera->NearClipPlane();
        frame.FarClipPlane = camera->FarClipPlane();
        frame.Clear = camera->ClearMode();
        frame.Background = camera->BackgroundColor();
        const Frustum frustum(frame.Projection * frame.View);
        const float alpha = Mathf::Clamp01(static_cast<float>(_world.FixedStepAlpha()));
        for (size_t i = 0; i < _renderers.size(); ++i) {
            const MeshRenderer* renderer = _renderers[i];
            const Mesh& mesh = renderer->RenderMesh();
            const Matrix4x4 meshToWorld = Interpolated(_poses[i], renderer->MeshToWorldMatrix(), alpha);
            const Material& material = renderer->GetMaterial();
            // The bounding radius is measured from the mesh's origin.
            const Vector3 centre = meshToWorld.GetPosition();
            const float radius = mesh.BoundingRadius * LargestAxisScale(meshToWorld) * Mathf::Max(1.0f, material.ScaleValue());
            if (!frustum.SphereVisible(centre, radius)) continue;
            _items.push_back({&mesh, meshToWorld, &material});
        }
        GatherShadows(frame.Projection * frame.View, alpha);
    }
    frame.Shadows = std::span<const ShadowItem>(_shadowItems.data(), _shadowItems.size());
    frame.Items = std::span<const RenderItem>(_items.data(), _items.size());
    _particleBatches.clear();
    if (camera) {
        if (const ParticleSystemRunner* runner = _world.FindSystem<ParticleSystemRunner>())
            for (const ParticleSystem* system : runner->Systems())
                if (system->ParticleCount() > 0)
                    _particleBatches.push_back({system->Particles(), system->ParticleToWorldMatrix(), system->Additive()});
    }
    frame.Particles = std::span<const ParticleBatch>(_particleBatches.data(), _particleBatches.size());
    _ropeItems.clear();
    if (camera) GatherRopes();
    frame.Ropes = std::span<const RopeItem>(_ropeItems.data(), _ropeItems.size());
    // Only a world that has UI has the event system; asking must not create one.
    if (const UI::EventSystem* events = _world.FindSystem<UI::EventSystem>()) {
        const std::vector<UI::Canvas*>& canvases = events->Canvases();
        frame.Canvases = std::span<UI::Canvas* const>(canvases.data(), canvases.size());
    } else {
        frame.Canvases = {};
    }
    const auto& pictures = _thumbnails.Pending();
    frame.Thumbnails = std::span<const std::unique_ptr<ThumbnailRequest>>(pictures.data(), pictures.size());
    _renderer->Render(frame);
    // Handed over once: the renderer has drawn them, or (headless) never will.
    frame.Thumbnails = {};
    _thumbnails.Rendered();
}

}  // namespace Engine
