// GlRenderer.h -- the forward renderer on OpenGL 3.3 core: instanced lit meshes, outlines, a sky gradient, the UI.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/backend/gl/GlMultisampleTarget.h"
#include "engine/backend/gl/GlParticleRenderer.h"
#include "engine/backend/gl/GlPictureAtlas.h"
#include "engine/backend/gl/GlProgram.h"
#include "engine/backend/gl/GlRopeRenderer.h"
#include "engine/backend/gl/GlScaledTarget.h"
#include "engine/backend/gl/GlShadowRenderer.h"
#include "engine/render/IRenderer.h"

namespace Engine::UI {
class TextMeasurer;
}  // namespace Engine::UI

namespace Engine {

class GlUiRenderer;

/// Needs the window's GL context current for its whole life (construct after the window, destroy
/// before it). A frame costs one instanced draw per distinct mesh, one more per mesh with highlighted
/// instances, one for all ropes, one for all blob shadows, one for the sky, one for all particles, and
/// one for the whole UI over it: state changes are few because
/// software GL pays for each. Only features of OpenGL ES 3.0 are used. Textures ("_MainTex") are not
/// drawn yet.
class GlRenderer final : public IRenderer {
public:
    /// World units the outline of a highlighted mesh stands out by.
    static constexpr float OutlineWidth = 0.05f;

    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the shaders and creates the shared buffers; false with the reason in `error`. The UI
    /// font is looked up in `fontFolders` (FontLocator::DefaultFolders() when empty); no font only
    /// means a UI without text.
    bool Initialize(std::string& error, std::span<const std::filesystem::path> fontFolders = {});
    /// Metrics of the UI font, to install with UI::TextMeasurer::SetCurrent so that layout matches
    /// what is drawn; nullptr without a font or before Initialize.
    const UI::TextMeasurer* TextMeasurer() const;
    /// Draw calls of the last frame's UI (included in LastStats().DrawCalls).
    int LastUiDrawCalls() const { return _uiDrawCalls; }
    /// The UI atlas texture's height in texels (it grows with the text sizes the UI asks for).
    int UiAtlasHeight() const;
    /// Draw calls of the last frame's particle pass (0 or 1; included in LastStats().DrawCalls).
    int LastParticleDrawCalls() const { return _particleDrawCalls; }

    /// How the 3D frame's edges are smoothed. Initialize picks multisampling on a GPU and none on a
    /// software rasterizer, where every sample costs about as much as a pixel and the frame would miss
    /// its time; multisampling falls back to none when the context refuses it, without failing a frame.
    enum class AntiAliasing { None, Multisample };
    /// `samples` per pixel for multisampling (clamped to what the context offers).
    void SetAntiAliasing(AntiAliasing method, int samples = 4);
    /// What the last frame with a camera was drawn with (the multisampled frame's sample count in
    /// MultisampleCount); None before the first.
    AntiAliasing LastAntiAliasing() const { return _lastAntiAliasing; }
    int MultisampleCount() const { return _lastAntiAliasing == AntiAliasing::Multisample ? _multisample.Samples() : 0; }

    /// The share of the window's width and height the 3D scene is drawn at (clamped to 0.25..1), before
    /// it is stretched onto the window; the UI is always drawn at full resolution. 1 draws straight onto
    /// the window.
    void SetRenderScale(float scale);
    float RenderScale() const { return _renderScale; }
    /// The scale the last frame with a camera was drawn at (1 when the scaled target could not be made).
    float LastRenderScale() const { return _lastRenderScale; }

    /// Whether the context is a software rasterizer (known after Initialize), where every pixel costs.
    bool Software() const { return _software; }

    void Render(const RenderFrame& frame) override;
    const RenderStats& LastStats() const override { return _stats; }

    /// The frame just drawn (call before the window presents it), RGBA with the top row first.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    /// ReadPixels written as a PNG file; false with the reason in `error`.
    bool SaveScreenshot(const std::string& path, std::string& error) const;

private:
    struct GpuMesh {
        const Mesh* Source = nullptr;
        unsigned VertexArray = 0;
        unsigned VertexBuffer = 0;
        unsigned IndexBuffer = 0;
        int IndexCount = 0;
    };
    /// A run of instances of one mesh in the instance buffer; its highlighted ones come last.
    struct LitUniforms {
        int ViewProjection, CameraPosition, LightDirection, LightColor, Ambient, Fog, FogColor, RimColor;
    };
    struct Batch {
        size_t Mesh = 0;
        int First = 0;
        int Count = 0;
        int Highlighted = 0;
        bool Lean = false;  // drawn with the lean program: no instance of it needs pattern, rim or effects
    };

    size_t MeshSlot(const Mesh& mesh);
    void FillInstances(const RenderFrame& frame);
    void UploadInstances();
    /// Points the instance attributes of a mesh's vertex array at the batch's first instance.
    void BindInstances(const GpuMesh& mesh, int firstInstance) const;
    /// The lit pass: mesh batches, then the ropes' tubes with their own program.
    void DrawMeshes(const RenderFrame& frame, const Matrix4x4& viewProjection);
    /// The lit program's frame uniforms, then the batches of one kind (lean or not).
    void DrawBatches(const GlProgram& program, const LitUniforms& uniforms, bool lean, const RenderFrame& frame,
                     const Matrix4x4& viewProjection);
    void DrawOutlines(const Matrix4x4& viewProjection);
    void DrawSky(const RenderFrame& frame);
    /// Meshes, outlines, sky and particles: everything seen through the camera.
    void DrawWorld(const RenderFrame& frame, bool sky);
    /// The frame's model pictures, each into its cell of the picture atlas, before the frame itself.
    void DrawThumbnails(const RenderFrame& frame);
    /// Binds the anti-aliased target of the chosen method at the scene's size, or leaves the bound
    /// framebuffer (the window's or the scaled target) when none works.
    AntiAliasing BeginWorldTarget(int width, int height);

    bool _ready = false;
    bool _software = false;
    std::unique_ptr<GlUiRenderer> _ui;
    GlPictureAtlas _pictures;
    int _uiDrawCalls = 0;
    GlParticleRenderer _particles;
    GlRopeRenderer _ropes;
    GlShadowRenderer _shadows;
    GlMultisampleTarget _multisample;
    GlScaledTarget _scaled;
    float _renderScale = 1.0f;
    float _lastRenderScale = 1.0f;
    AntiAliasing _antiAliasing = AntiAliasing::Multisample;
    AntiAliasing _lastAntiAliasing = AntiAliasing::None;
    int _particleDrawCalls = 0;
    GlProgram _lit;
    GlProgram _litLean;
    GlProgram _outline;
    GlProgram _sky;
    unsigned _instanceBuffer = 0;
    size_t _instanceCapacity = 0;  // bytes
    unsigned _emptyVertexArray = 0;
    int _width = 0;
    int _height = 0;

    LitUniforms _litUniforms{};
    LitUniforms _litLeanUniforms{};
    struct {
        int ViewProjection, Width, Color;
    } _outlineUniforms{};
    struct {
        int InverseViewProjection, Top, Horizon, Below;
    } _skyUniforms{};

    std::vector<GpuMesh> _meshes;
    std::vector<uint32_t> _order;
    std::vector<size_t> _itemMesh;
    std::vector<float> _instances;
    std::vector<Batch> _batches;
    RenderStats _stats;
};

}  // namespace Engine
