// GlRenderer.cpp -- batching by mesh, instance upload, the three passes and frame read-back.
#include "engine/backend/gl/GlRenderer.h"

#include "engine/backend/gl/GlApi.h"
#include <stb/stb_image_write.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "engine/backend/gl/FontLocator.h"
#include "engine/backend/gl/GlBuffers.h"
#include "engine/backend/gl/GlShaders.h"
#include "engine/backend/gl/GlUiRenderer.h"
#include "engine/log/Log.h"
#include "engine/render/Thumbnails.h"

namespace Engine {

namespace {

// Turns a RenderFrame into GL draws: requested pictures first, then the world, perhaps in a
// smaller or multisampled target, then the UI at window size. For a world, FillInstances sorts the
// items into one batch per mesh and packs their data, UploadInstances sends it, and the mesh and
// outline passes draw ranges of it. Pictures and the main view share _order, _instances and
// _batches, so one world has to be drawn before the next is filled. Initialize must have returned
// true, as Render and ReadPixels give up early without _ready.
constexpr int FloatsPerInstance = 36;
// 36 floats are 144 bytes: a matrix of 16 and 20 material values, read by the shaders as nine
// attributes of four floats.
constexpr GLsizei InstanceStride = FloatsPerInstance * sizeof(float);
// Attributes 0 to 2 hold position, normal and uv, so the instance data takes 3 to 11, within the
// 16 that GL guarantees.
constexpr GLuint FirstInstanceAttribute = 3, InstanceAttributeCount = 9;
constexpr Color OutlineColor{1.0f, 0.86f, 0.25f, 1.0f};

/// Mesa's llvmpipe and softpipe, and other CPU rasterizers, which name themselves so.
bool SoftwareRasterizer() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, from which a std::string must not be built.
    const std::string name = text ? text : "";
    for (const char* mark : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
        if (name.find(mark) != std::string::npos) return true;
    return false;
}

// The threshold decides on the outline alone. A highlight of 0.3 gets none, yet it still needs the
// full program, because IsLean asks for exactly 0.
bool IsHighlighted(const RenderItem& item) { return item.MaterialData->HighlightValue() > 0.5f; }

/// Whether the lean program draws it exactly as the full one would: nothing of the pattern, the rim,
/// the highlight or the fresnel shows.
bool IsLean(const RenderItem& item) {
    const Material& material = *item.MaterialData;
    return material.Pattern() == MeshPattern::None && material.RimValue() == 0 && material.HighlightValue() == 0 &&
           material.FresnelValue() == 0;
}

void SetColor3(int location, const Color& color) { glUniform3f(location, color.r, color.g, color.b); }

}  // namespace

GlRenderer::GlRenderer() = default;

// MeshSlot copies GpuMesh values into the list, so their GL names are freed here and not by the
// struct. The context has to be current.
GlRenderer::~GlRenderer() {
    for (GpuMesh& mesh : _meshes) {
        glDeleteVertexArrays(1, &mesh.VertexArray);
        glDeleteBuffers(1, &mesh.VertexBuffer);
        glDeleteBuffers(1, &mesh.IndexBuffer);
    }
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_emptyVertexArray) glDeleteVertexArrays(1, &_emptyVertexArray);
}

// Fails at the first part that cannot be made, apart from the picture atlas. _ready is then still
// false and Render draws nothing.
bool GlRenderer::Initialize(std::string& error, std::span<const std::filesystem::path> fontFolders) {
    if (!_lit.Build("lit", GlShaders::LitVertex, GlShaders::LitFragment, error)) return false;
    if (!_litLean.Build("lit-lean", GlShaders::LitVertex, GlShaders::LitLeanFragment, error)) return false;
    if (!_outline.Build("outline", GlShaders::OutlineVertex, GlShaders::OutlineFragment, error)) return false;
    if (!_sky.Build("sky", GlShaders::SkyVertex, GlShaders::SkyFragment, error)) return false;
    if (!_particles.Initialize(error)) return false;
    // Measured on llvmpipe at 540 x 960: four samples more than double the frame (the rasterizer pays
    // for every sample), a screen pass over a frame texture costs as much again; a GPU pays little for either.
    const bool software = _software = SoftwareRasterizer();
    SetAntiAliasing(software ? AntiAliasing::None : AntiAliasing::Multisample);
    if (software) Log::Info("anti-aliasing is off on a software rasterizer (it would cost more than the frame)");
    if (!_ropes.Initialize(error)) return false;
    if (!_shadows.Initialize(error)) return false;
    if (!_scaled.Initialize(error)) return false;
    // Both lit programs are asked for the same names. One that a program does not use comes back
    // as -1, which glUniform calls ignore.
    for (auto [program, uniforms] : {std::pair{&_lit, &_litUniforms}, std::pair{&_litLean, &_litLeanUniforms}})
        *uniforms = {program->Uniform("uViewProjection"), program->Uniform("uCameraPosition"),
                     program->Uniform("uLightDirection"), program->Uniform("uLightColor"),
                     program->Uniform("uAmbient"),        program->Uniform("uFog"),
                     program->Uniform("uFogColor"),       program->Uniform("uRimColor")};
    _outlineUniforms = {_outline.Uniform("uViewProjection"), _outline.Uniform("uOutlineWidth"),
                        _outline.Uniform("uOutlineColor")};
    _skyUniforms = {_sky.Uniform("uInverseViewProjection"), _sky.Uniform("uTop"), _sky.Uniform("uHorizon"),
                    _sky.Uniform("uBelow")};
    glGenBuffers(1, &_instanceBuffer);
    // A core profile refuses to draw without a bound vertex array, even for the sky, which reads
    // no attributes.
    glGenVertexArrays(1, &_emptyVertexArray);
    _order.reserve(256);
    _instances.reserve(256 * FloatsPerInstance);
    _batches.reserve(32);
    _ui = std::make_unique<GlUiRenderer>();
    std::vector<std::filesystem::path> folders(fontFolders.begin(), fontFolders.end());
    if (folders.empty()) folders = FontLocator::DefaultFolders();
    if (!_ui->Initialize(folders, error)) return false;
    // Without the picture atlas the UI draws its pictures as plain shapes; the game still runs.
    if (!_pictures.Initialize()) Log::Warning("the picture atlas could not be made; item pictures are plain");
    _ui->SetPictures(&_pictures);
    // GL keeps an error until it is read, so one check here catches what the setup calls above
    // left pending.
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        error = "OpenGL reported error " + std::to_string(glError) + " while the renderer was set up";
        return false;
    }
    _ready = true;
    return true;
}

void GlRenderer::SetAntiAliasing(AntiAliasing method, int samples) {
    _antiAliasing = method;
    // Zero samples release the target, so switching to another method also frees its memory.
    _multisample.Request(method == AntiAliasing::Multisample ? samples : 0);
}

// A scale of 0.1 becomes 0.25 and 2 becomes 1: the world is never drawn larger than the window.
void GlRenderer::SetRenderScale(float scale) { _renderScale = std::clamp(scale, 0.25f, 1.0f); }

// Returns the method in effect and not the one asked for, because Render may call Resolve only
// after a Begin that succeeded.
GlRenderer::AntiAliasing GlRenderer::BeginWorldTarget(int width, int height) {
    if (_antiAliasing == AntiAliasing::Multisample && _multisample.Begin(width, height)) return AntiAliasing::Multisample;
    return AntiAliasing::None;
}

int GlRenderer::UiAtlasHeight() const { return _ui ? _ui->AtlasTextureHeight() : 0; }

// Null until Initialize has made the UI renderer.
const UI::TextMeasurer* GlRenderer::TextMeasurer() const { return _ui ? _ui->Measurer() : nullptr; }

// Meshes are known by address and uploaded once, so a mesh has to stay where it is, and later
// changes to its data do not reach the GPU. The result is an index because the list can move its
// elements when it grows.
size_t GlRenderer::MeshSlot(const Mesh& mesh) {
    for (size_t i = 0; i < _meshes.size(); ++i)
        if (_meshes[i].Source == &mesh) return i;

    // First sight of a mesh: interleave position, normal and uv, and tie its vertex array to the shared
    // instance buffer once; only the instance offsets change per batch afterwards.
    std::vector<float> vertices;
    vertices.reserve(mesh.VertexCount() * 8);
    // Normals and Uvs are read with the index of the position, so both need at least as many
    // entries as Positions.
    for (size_t v = 0; v < mesh.VertexCount(); ++v) {
        const Vector3& p = mesh.Positions[v];
        const Vector3& n = mesh.Normals[v];
        const Vector2& uv = mesh.Uvs[v];
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    GpuMesh gpu;
    gpu.Source = &mesh;
    gpu.IndexCount = static_cast<int>(mesh.Indices.size());
    glGenVertexArrays(1, &gpu.VertexArray);
    glBindVertexArray(gpu.VertexArray);
    glGenBuffers(1, &gpu.VertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.VertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    GlBuffers::FloatAttributes({3, 3, 2}, 0);  // position, normal, uv
    glGenBuffers(1, &gpu.IndexBuffer);
    // The index buffer binding is stored in the bound vertex array, which is why drawing needs no
    // further bind of it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)),
                 mesh.Indices.data(), GL_STATIC_DRAW);
    // Pointers are left out here: BindInstances sets them before a draw, as they depend on the
    // batch's first instance.
    for (GLuint a = 0; a < InstanceAttributeCount; ++a) {
        glEnableVertexAttribArray(FirstInstanceAttribute + a);
        glVertexAttribDivisor(FirstInstanceAttribute + a, 1);
    }
    // Unbound first, so that a later index buffer bind cannot change this mesh's vertex array.
    glBindVertexArray(0);
    _meshes.push_back(gpu);
    return _meshes.size() - 1;
}

// Rebuilds _order, _batches and _instances for one world. Sorting moves indices and leaves the
// frame's items as they are; slot k of the instance data belongs to item _order[k].
void GlRenderer::FillInstances(const RenderFrame& frame) {
    const std::span<const RenderItem> items = frame.Items;
    _order.resize(items.size());
    for (uint32_t i = 0; i < _order.size(); ++i) _order[i] = i;
    // Sorting by mesh brings its items together for one draw. Within a mesh the highlighted ones
    // come last, so DrawOutlines can draw them as one unbroken range.
    std::sort(_order.begin(), _order.end(), [&items](uint32_t a, uint32_t b) {
        const RenderItem& x = items[a];
        const RenderItem& y = items[b];
        if (x.MeshData != y.MeshData) return x.MeshData < y.MeshData;
        return !IsHighlighted(x) && IsHighlighted(y);
    });

    _instances.resize(items.size() * FloatsPerInstance);
    _batches.clear();
    float* out = _instances.data();
    for (size_t k = 0; k < _order.size(); ++k) {
        const RenderItem& item = items[_order[k]];
        // Items of a mesh are neighbours after the sort, so a change of mesh means a new batch
        // that begins at instance k. It starts out lean, and the first item that needs more clears
        // that for good.
        if (_batches.empty() || _meshes[_batches.back().Mesh].Source != item.MeshData)
            _batches.push_back({MeshSlot(*item.MeshData), static_cast<int>(k), 0, 0, true});
        Batch& batch = _batches.back();
        // Still one draw per mesh: the lean program only for a mesh none of whose instances needs more.
        batch.Lean = batch.Lean && IsLean(item);
        ++batch.Count;
        if (IsHighlighted(item)) ++batch.Highlighted;

        const Material& material = *item.MaterialData;
        std::memcpy(out, item.MeshToWorld.m, 16 * sizeof(float));
        const Color& color = material.GetColor();
        const Color& multiply = material.ColorMultiplyValue();
        const Color& pattern = material.PatternColorValue();
        // The order has to match the shaders' attributes. The three zeros at the end fill the last
        // group of four, giving 16 + 20 = 36 floats.
        const float tail[20] = {color.r,    color.g,    color.b,    color.a,
                                multiply.r, multiply.g, multiply.b, multiply.a,
                                material.HighlightValue(), material.FresnelValue(), material.ScaleValue(),
                                static_cast<float>(material.Pattern()),
                                pattern.r,  pattern.g,  pattern.b,  pattern.a,
                                material.RimValue(), 0, 0, 0};
        std::memcpy(out + 16, tail, sizeof(tail));
        out += FloatsPerInstance;
        // Pictures pass through here too, after Render has reset the counts, so their triangles
        // are part of the frame's total.
        _stats.Triangles += item.MeshData->TriangleCount();
    }
}

// Replaces the whole content of the shared buffer, so the instance offsets in _batches are valid
// for the last world uploaded.
void GlRenderer::UploadInstances() {
    const size_t bytes = _instances.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    GlBuffers::Stream(GL_ARRAY_BUFFER, _instances.data(), bytes, _instanceCapacity);
}

// GL 3.3 and GLES 3.0 have no draw call with a first instance, so the attribute pointers are moved
// instead. With firstInstance 13 the base is 13 * 144 = 1872 bytes, and attribute a starts 16 * a
// bytes after it.
void GlRenderer::BindInstances(const GpuMesh& mesh, int firstInstance) const {
    glBindVertexArray(mesh.VertexArray);
    // glVertexAttribPointer records the buffer bound at this moment, so the bind has to come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    const size_t base = static_cast<size_t>(firstInstance) * InstanceStride;
    for (GLuint a = 0; a < InstanceAttributeCount; ++a)
        glVertexAttribPointer(FirstInstanceAttribute + a, 4, GL_FLOAT, GL_FALSE, InstanceStride,
                              reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
}

// A batch is either lean or not, so the two passes together draw it once.
void GlRenderer::DrawMeshes(const RenderFrame& frame, const Matrix4x4& viewProjection) {
    DrawBatches(_litLean, _litLeanUniforms, true, frame, viewProjection);
    DrawBatches(_lit, _litUniforms, false, frame, viewProjection);
    _stats.DrawCalls += _ropes.Draw(frame, _stats.Triangles);
}

void GlRenderer::DrawBatches(const GlProgram& program, const LitUniforms& uniforms, bool lean, const RenderFrame& frame,
                             const Matrix4x4& viewProjection) {
    // Without a batch for this program, the switch and the uniforms are saved. This also covers a
    // world that has ropes but no items.
    bool any = false;
    for (const Batch& batch : _batches) any = any || batch.Lean == lean;
    if (!any) return;
    glUseProgram(program.Id());
    glUniformMatrix4fv(uniforms.ViewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform3f(uniforms.CameraPosition, frame.CameraPosition.x, frame.CameraPosition.y, frame.CameraPosition.z);
    glUniform3f(uniforms.LightDirection, frame.LightDirection.x, frame.LightDirection.y, frame.LightDirection.z);
    // The intensity is multiplied into the colour, so the shader gets one value for both.
    SetColor3(uniforms.LightColor, frame.LightColor * frame.LightIntensity);
    SetColor3(uniforms.Ambient, frame.Ambient);
    // The third component is a switch, 1 for fog and 0 for none, next to the start and end
    // distances.
    glUniform3f(uniforms.Fog, frame.Sky.FogStart, frame.Sky.FogEnd, frame.Sky.Fog ? 1.0f : 0.0f);
    SetColor3(uniforms.FogColor, frame.Sky.FogColor);
    if (uniforms.RimColor >= 0) SetColor3(uniforms.RimColor, frame.RimColor);
    for (const Batch& batch : _batches) {
        if (batch.Lean != lean) continue;
        const GpuMesh& mesh = _meshes[batch.Mesh];
        BindInstances(mesh, batch.First);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr, batch.Count);
        ++_stats.DrawCalls;
    }
}

// Draws the highlighted tail of the batches a second time. DrawMeshes has to come first, since its
// depth hides the part of the shell behind the mesh.
void GlRenderer::DrawOutlines(const Matrix4x4& viewProjection) {
    bool any = false;
    for (const Batch& batch : _batches) any = any || batch.Highlighted > 0;
    if (!any) return;
    // The shell's inside faces, behind the mesh: only the rim around it stays visible.
    glUseProgram(_outline.Id());
    glUniformMatrix4fv(_outlineUniforms.ViewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform1f(_outlineUniforms.Width, OutlineWidth);
    SetColor3(_outlineUniforms.Color, OutlineColor);
    glCullFace(GL_FRONT);
    for (const Batch& batch : _batches) {
        if (batch.Highlighted == 0) continue;
        const GpuMesh& mesh = _meshes[batch.Mesh];
        // Highlighted instances end the batch: with First 10, Count 5 and Highlighted 2 the range
        // starts at 13 and covers 13 and 14.
        BindInstances(mesh, batch.First + batch.Count - batch.Highlighted);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr, batch.Highlighted);
        ++_stats.DrawCalls;
    }
    // Later passes count on back faces being culled.
    glCullFace(GL_BACK);
}

void GlRenderer::DrawSky(const RenderFrame& frame) {
    Matrix4x4 rotationOnly = frame.View;
    // Matrices are column-major, so elements 12 to 14 hold the translation. Without it the sky
    // turns with the camera but does not shift as it moves.
    rotationOnly.m[12] = rotationOnly.m[13] = rotationOnly.m[14] = 0;
    // The inverse leads from a point on the screen back to a direction in the world.
    const Matrix4x4 inverse = (frame.Projection * rotationOnly).Inverse();
    glUseProgram(_sky.Id());
    glUniformMatrix4fv(_skyUniforms.InverseViewProjection, 1, GL_FALSE, inverse.m);
    SetColor3(_skyUniforms.Top, frame.Sky.Top);
    SetColor3(_skyUniforms.Horizon, frame.Sky.Horizon);
    SetColor3(_skyUniforms.Below, frame.Sky.Below);
    // A cleared depth buffer holds 1, and GL_LESS would reject a sky drawn at exactly that depth.
    // Writing is off because the sky has nothing to hide.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(_emptyVertexArray);
    // Six vertices, two triangles, for a cell of the grid. No attributes are enabled, so the
    // vertex shader has to work from gl_VertexID.
    glDrawArrays(GL_TRIANGLES, 0, GlShaders::SkyColumns * GlShaders::SkyRows * 6);
    ++_stats.DrawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void GlRenderer::Render(const RenderFrame& frame) {
    // Reset before the check of _ready, so a renderer that was not set up reports zeros and not
    // old counts.
    _stats = {};
    _stats.Items = frame.Items.size();
    _uiDrawCalls = 0;
    _particleDrawCalls = 0;
    if (!_ready) return;
    _width = frame.ScreenWidth;
    _height = frame.ScreenHeight;
    // Comes before the frame's own targets are bound, because the pictures change the framebuffer,
    // the viewport and the shared instance data.
    if (!frame.Thumbnails.empty()) DrawThumbnails(frame);
    // The 3D frame may be drawn smaller and stretched onto the window (a software rasterizer pays per
    // pixel); it is drawn into the anti-aliased target when there is one. The UI, which smooths its own
    // edges, always goes straight onto the window image at full resolution.
    const bool scaled = frame.HasCamera && _renderScale < 0.999f && _scaled.Begin(_width, _height, _renderScale);
    const int worldWidth = scaled ? _scaled.Width() : _width, worldHeight = scaled ? _scaled.Height() : _height;
    // The pictures may have left the viewport at the size of one cell.
    if (!scaled) glViewport(0, 0, _width, _height);
    if (frame.HasCamera) {
        _lastRenderScale = scaled ? _renderScale : 1.0f;
        // Keeps what was really used, which can differ from the setting; the resolve below depends
        // on it.
        _lastAntiAliasing = BeginWorldTarget(worldWidth, worldHeight);
    }
    const bool sky = frame.HasCamera && frame.Clear == CameraClear::Sky;
    // The horizon colour serves as the fallback, for a frame without a camera as well.
    const Color clear = frame.HasCamera && frame.Clear == CameraClear::SolidColor ? frame.Background : frame.Sky.Horizon;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // With the mask off, glClear would leave the old depth in place.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.HasCamera) DrawWorld(frame, sky);
    // Resolving and stretching are not counted as draw calls: they present the scene's draws, like a swap.
    if (frame.HasCamera && _lastAntiAliasing == AntiAliasing::Multisample)
        _multisample.Resolve(scaled ? _scaled.Framebuffer() : 0);
    // Has to follow the resolve, which fills the smaller target with the averaged samples; this
    // then stretches them onto the window. A camera frame at full scale gives the smaller target
    // up.
    if (scaled) _scaled.Present(_width, _height);
    else if (frame.HasCamera) _scaled.Release();
    // Last, so the UI lies over the world. _ready guarantees that _ui exists.
    _uiDrawCalls = _ui->Draw(frame.Canvases, _width, _height);
    _stats.DrawCalls += _uiDrawCalls;
}

void GlRenderer::DrawThumbnails(const RenderFrame& frame) {
    const auto started = std::chrono::steady_clock::now();
    int drawn = 0;
    for (const auto& request : frame.Thumbnails) {
        // A null request, or a name the atlas refuses, is skipped without an End, as nothing was
        // begun.
        if (!request || !_pictures.Begin(request->Name, request->Background)) continue;
        RenderFrame picture;
        picture.HasCamera = true;
        picture.View = request->View;
        picture.Projection = request->Projection;
        picture.CameraPosition = request->CameraPosition;
        // The scene's own light, from the front-left and above, without its fog.
        picture.LightDirection = Vector3{0.35f, -0.75f, 0.55f}.Normalized();
        picture.LightIntensity = 1.1f;
        picture.Ambient = Color::FromRgba8(150, 155, 170);
        // The span merely refers to the request's items, which have to live until DrawWorld
        // returns.
        picture.Items = std::span<const RenderItem>(request->Items.data(), request->Items.size());
        // No sky, so the background colour cleared by Begin stays visible around the model.
        DrawWorld(picture, false);
        _pictures.End();
        ++drawn;
    }
    // The cost shows in the first frame's time; say how much of it the pictures took.
    glFinish();
    // With glFinish before it, the time includes the drawing itself and not just the queuing of
    // commands. Adding 0.5 before the cast rounds to the nearest: 12.6 becomes 13.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Info(std::to_string(drawn) + " pictures rendered in " + std::to_string(static_cast<int>(ms + 0.5)) + " ms");
}

// Draws one world into whatever target and viewport are bound, for the main view and for pictures
// alike. It sets the depth and culling state itself, so it does not depend on what the UI or an
// earlier pass left behind.
void GlRenderer::DrawWorld(const RenderFrame& frame, bool sky) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);  // see Mesh: front faces are clockwise seen from outside
    glCullFace(GL_BACK);

    const Matrix4x4 viewProjection = frame.Projection * frame.View;
    // Runs for an empty frame too, since it clears the batches of the world drawn before.
    FillInstances(frame);
    if (!_instances.empty()) UploadInstances();
    // Ropes are drawn inside DrawMeshes, so they alone are reason enough to call it.
    if (!_instances.empty() || !frame.Ropes.empty()) DrawMeshes(frame, viewProjection);
    if (!_instances.empty()) DrawOutlines(viewProjection);
    _stats.DrawCalls += _shadows.Draw(frame, viewProjection);
    if (sky) DrawSky(frame);
    // After the sky: sprites do not write depth, so the sky would paint over them.
    _particleDrawCalls = _particles.Draw(frame, _stats.Particles);
    _stats.DrawCalls += _particleDrawCalls;
    glBindVertexArray(0);
}

// Reads the window's back buffer at the size of the last Render. It belongs before the buffer
// swap, after which the back buffer's content is undefined.
bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!_ready || _width <= 0 || _height <= 0) return false;
    width = _width;
    height = _height;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL_BACK is valid for the default framebuffer, so that one has to be bound here.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's first row is the bottom of the screen; images start at the top.
    rgba.resize(bottomUp.size());
    // With a height of 960, image row 0 is copied from GL row 959 and row 959 from GL row 0.
    for (int row = 0; row < height; ++row)
        std::memcpy(&rgba[static_cast<size_t>(row) * rowBytes], &bottomUp[static_cast<size_t>(height - 1 - row) * rowBytes],
                    rowBytes);
    // Alpha left in the window by blending would make the saved image partly transparent, so each
    // pixel is made opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlRenderer::SaveScreenshot(const std::string& path, std::string& error) const {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!ReadPixels(rgba, width, height)) {
        error = "no frame to save (nothing has been drawn yet)";
        return false;
    }
    // The rows are packed without gaps, so the stride is four bytes times the width. stb returns 0
    // when the file cannot be written.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "could not write the PNG file " + path;
        return false;
    }
    return true;
}

}  // namespace Engine
