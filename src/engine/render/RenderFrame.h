// RenderFrame.h -- everything a renderer needs for one frame, gathered by the render system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneTheme.h"

namespace Engine {

namespace UI {
class Canvas;
}  // namespace UI
struct ThumbnailRequest;

/// One mesh to draw. The pointers stay valid until the renderer's Render call returns.
struct RenderItem {
    const Mesh* MeshData = nullptr;
    Matrix4x4 MeshToWorld;
    const Material* MaterialData = nullptr;
};

/// One live particle as the simulation keeps it; Colour and Size are this frame's values (fade and
/// size over life already applied). Positions are in the batch's space.
struct Particle {
    Vector3 Position;
    Vector3 Velocity;
    Color StartColor;
    Color CurrentColor;
    float StartSize = 0;
    float Size = 0;
    float Age = 0;
    float Lifetime = 1;
};

/// The live particles of one system: a span into its fixed pool, valid until the next simulation step.
struct ParticleBatch {
    std::span<const Particle> Particles;
    /// Particle space to world (identity for world-space systems).
    Matrix4x4 ParticleToWorld;
    bool Additive = false;
};

/// One rope drawn as a round, twisted tube through its points; the span is the rope's own buffer.
struct RopeItem {
    std::span<const Vector3> Points;
    /// m.
    float Radius = 0.02f;
    Color TubeColor = Color::White();
    /// How far each end's node has moved since the rope's last simulation step (world, m). The drawn rope
    /// is shifted by them, blended along its length, so it stays on the hand and the hook between steps.
    Vector3 StartShift;
    Vector3 EndShift;
    /// 0..1: how far the drawn rope is pulled onto the straight line between its ends. A chain much
    /// longer than its rest length is being reeled in faster than it can follow, and is drawn taut.
    float Tightening = 0;
};

/// One soft shadow on the ground: an ellipse about Centre spanned by two half-axes in the ground plane.
struct ShadowItem {
    /// World, on the ground.
    Vector3 Centre;
    /// Half extents as world vectors along the ground (x and z used), m.
    Vector3 HalfAxisX;
    Vector3 HalfAxisZ;
    /// 0..1 darkness at the centre.
    float Opacity = 0.5f;
};

/// A plain snapshot; the items span points into the render system's own list.
struct RenderFrame {
    int64_t FrameNumber = 0;
    int ScreenWidth = Camera::DefaultScreenWidth;
    int ScreenHeight = Camera::DefaultScreenHeight;
    /// Without a camera only the background is drawn.
    bool HasCamera = false;
    Matrix4x4 View;
    Matrix4x4 Projection;
    Vector3 CameraPosition;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    CameraClear Clear = CameraClear::Sky;
    Color Background;
    /// Unit direction the light travels in.
    Vector3 LightDirection{0, -0.766f, 0.643f};
    Color LightColor = Color::White();
    float LightIntensity = 1;
    Color Ambient = Color::FromRgba8(120, 128, 150);
    /// The rim light's colour times its intensity; meshes take it by their material's rim weight.
    Color RimColor = Color::Black();
    SkyGradient Sky;
    std::span<const RenderItem> Items;
    /// Drawn after the opaque meshes, in one pass; a span into the render system's own list.
    std::span<const ParticleBatch> Particles;
    /// Ropes with at least two points, drawn lit with the meshes; a span into the render system's list.
    std::span<const RopeItem> Ropes;
    /// Visible blob shadows, drawn over the opaque meshes in one pass; a span into the render system's list.
    std::span<const ShadowItem> Shadows;
    /// The enabled root canvases in draw order (lowest sort order first), drawn over the 3D frame;
    /// a span into the UI event system's own list.
    std::span<UI::Canvas* const> Canvases;
    /// Pictures to render before the frame, each into its own picture texture (see Thumbnails); a span
    /// into the render system's list, empty on most frames.
    std::span<const std::unique_ptr<ThumbnailRequest>> Thumbnails;
};

/// What the last frame cost; the null renderer counts what it would have drawn.
struct RenderStats {
    int DrawCalls = 0;
    size_t Items = 0;
    size_t Triangles = 0;
    size_t Particles = 0;
};

}  // namespace Engine
