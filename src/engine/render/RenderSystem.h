// RenderSystem.h -- gathers the main camera, the light, the sky and the visible meshes and hands them to a renderer.
#pragma once

#include <vector>

#include "engine/render/NullRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/WorldSystem.h"

namespace Engine {

class Camera;
class DirectionalLight;
class MeshRenderer;
class SceneTheme;
class World;

/// A world system: created when the first camera, light, theme or mesh renderer is enabled. Components
/// register themselves while enabled; OnRender culls the meshes against the main camera's view, passes
/// on the UI's root canvases (when the world has UI) and calls the renderer once. Lists keep their capacity, so a steady scene renders without allocating.
class RenderSystem final : public WorldSystem {
public:
    explicit RenderSystem(World& world);

    /// The renderer to draw with (not owned; it must outlive its use here). nullptr goes back to the
    /// built-in null renderer.
    void SetRenderer(IRenderer* renderer) { _renderer = renderer ? renderer : &_nullRenderer; }
    IRenderer& Renderer() const { return *_renderer; }

    /// See Camera::Main.
    Camera* MainCamera() const;
    /// The frame last handed to the renderer (its items span is only valid until the next frame).
    const RenderFrame& LastFrame() const { return _frame; }
    /// Enabled mesh renderers, visible or not.
    size_t RendererCount() const { return _renderers.size(); }

    /// Gathers and draws; the world calls it after the end of every frame. Also usable to redraw the
    /// current state without advancing time (a window that must repaint between automation commands).
    void OnRender() override;

private:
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

    World& _world;
    NullRenderer _nullRenderer;
    IRenderer* _renderer = &_nullRenderer;
    std::vector<Camera*> _cameras;  // in enable order: Main() depends on it
    std::vector<DirectionalLight*> _lights;
    std::vector<SceneTheme*> _themes;
    std::vector<MeshRenderer*> _renderers;
    std::vector<RenderItem> _items;
    RenderFrame _frame;
};

}  // namespace Engine
