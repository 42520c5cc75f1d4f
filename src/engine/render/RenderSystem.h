// RenderSystem.h -- gathers the main camera, the light, the sky and the visible meshes and hands them to a renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Thumbnails.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class BlobShadow;
class Camera;
class DirectionalLight;
class MeshRenderer;
class Rigidbody;
class Rope;
class SceneTheme;
class World;

/// A world system: created when the first camera, light, theme, mesh renderer or shadow is enabled.
/// Components register themselves while enabled; OnRender culls the meshes and blob shadows against the
/// main camera's view, passes on the live particles, the ropes and the UI's root canvases (when the world
/// has them) and calls the renderer once. A mesh or shadow under a dynamic Rigidbody is drawn between the
/// body's last two fixed-step poses, by World::FixedStepAlpha, so motion stays smooth at any frame rate;
/// its node is never moved for that. Lists keep their capacity, so a steady scene renders without allocating.
class RenderSystem final : public WorldSystem {
public:
    explicit RenderSystem(World& world);

    /// The renderer to draw with (not owned; it must outlive its use here). nullptr goes back to the
    /// built-in null renderer.
    void SetRenderer(IRenderer* renderer) { _renderer = renderer ? renderer : &_nullRenderer; }
    IRenderer& Renderer() const { return *_renderer; }
    /// Whether frames are gathered while no renderer is set (the built-in null renderer stands in). On by
    /// default, so LastFrame can be inspected; a headless run that nobody looks at switches it off.
    void SetGatherWithoutRenderer(bool gather) { _gatherWithoutRenderer = gather; }

    /// See Camera::Main.
    Camera* MainCamera() const;
    /// The frame last handed to the renderer (its items span is only valid until the next frame).
    const RenderFrame& LastFrame() const { return _frame; }
    /// The pictures of models the UI shows (see Thumbnails); they go to the renderer with the next frame.
    Thumbnails& GetThumbnails() { return _thumbnails; }
    /// Enabled mesh renderers, visible or not.
    size_t RendererCount() const { return _renderers.size(); }

    /// Gathers and draws; the world calls it after the end of every frame. Also usable to redraw the
    /// current state without advancing time (a window that must repaint between automation commands).
    void OnRender() override;

private:
    friend class BlobShadow;
    friend class Camera;
    friend class DirectionalLight;
    friend class MeshRenderer;
    friend class SceneTheme;

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    void AddLight(DirectionalLight* light);
    void RemoveLight(DirectionalLight* light);
    void AddTheme(SceneTheme* theme);
    void RemoveTheme(SceneTheme* theme);
    void AddRenderer(MeshRenderer* renderer);
    void RemoveRenderer(MeshRenderer* renderer);
    void AddShadow(BlobShadow* shadow);
    void RemoveShadow(BlobShadow* shadow);

    /// The poses of the body a mesh renderer rides on, after each of the last two fixed steps.
    struct StepPoses {
        /// The nearest Rigidbody at or above the mesh, looked up again when the node structure changes.
        Weak<Rigidbody> Carrier;
        bool CarrierKnown = false;
        Weak<Rigidbody> Body;
        Vector3 PreviousPosition;
        Vector3 CurrentPosition;
        Quaternion PreviousRotation;
        Quaternion CurrentRotation;
    };

    /// False while only the null renderer would receive the frame and nobody asked to gather it.
    bool Gathering() const;
    /// Runs after every fixed step (the physics has written its poses by then).
    void RecordStepPoses();
    /// The pose of the body that carries `node`, after this step; `restructured` when the tree changed.
    static void RecordStepPose(const Node& node, StepPoses& poses, bool restructured);
    void GatherShadows(const Matrix4x4& viewProjection, float alpha);
    void GatherRopes();
    /// The mesh-to-world matrix moved back along the body's last step by 1 - alpha; unchanged for a
    /// mesh without a dynamic body or one that game code moved after the step.
    Matrix4x4 Interpolated(const StepPoses& poses, const Matrix4x4& meshToWorld, float alpha) const;

    World& _world;
    NullRenderer _nullRenderer;
    IRenderer* _renderer = &_nullRenderer;
    std::vector<Camera*> _cameras;  // in enable order: Main() depends on it
    std::vector<DirectionalLight*> _lights;
    std::vector<SceneTheme*> _themes;
    std::vector<MeshRenderer*> _renderers;
    std::vector<StepPoses> _poses;  // parallel to _renderers
    std::vector<BlobShadow*> _shadows;
    std::vector<StepPoses> _shadowPoses;  // parallel to _shadows
    std::vector<ShadowItem> _shadowItems;
    /// The ends a rope had when last drawn: its fields are plain pointers that a destroyed node leaves
    /// dangling until the rope's next step, so the drawing checks them through these handles.
    struct RopeEnds {
        const Rope* Owner = nullptr;
        const Node* StartSeen = nullptr;
        Weak<Node> Start;
        const Node* EndSeen = nullptr;
        Weak<Node> End;
    };
    std::vector<RopeEnds> _ropeEnds;
    std::vector<RenderItem> _items;
    std::vector<ParticleBatch> _particleBatches;
    std::vector<RopeItem> _ropeItems;
    RenderFrame _frame;
    Thumbnails _thumbnails;
    uint64_t _structureVersion = 0;
    bool _gatherWithoutRenderer = true;
};

}  // namespace Engine
