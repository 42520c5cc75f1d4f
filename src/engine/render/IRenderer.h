// IRenderer.h -- the drawing back end the render system hands each frame to.
#pragma once

#include "engine/render/RenderFrame.h"

namespace Engine {

/// Implemented by the GL renderer of the window back end and by the null renderer of headless runs.
/// Render is called once per world frame, after the end of the frame, on the thread that runs the world.
class IRenderer {
public:
    virtual ~IRenderer() = default;
    /// Draws the frame; nothing of `frame` may be kept after the call returns.
    virtual void Render(const RenderFrame& frame) = 0;
    /// The cost of the last Render call.
    virtual const RenderStats& LastStats() const = 0;
};

}  // namespace Engine
