// NullRenderer.h -- the renderer of headless runs: draws nothing, counts what it was given.
#pragma once

#include <cstdint>

#include "engine/render/IRenderer.h"

namespace Engine {

/// Keeps the counts a GL renderer would report, so headless tests can see what would be drawn.
class NullRenderer final : public IRenderer {
public:
    void Render(const RenderFrame& frame) override;
    const RenderStats& LastStats() const override { return _stats; }
    int64_t FramesRendered() const { return _frames; }
    bool LastFrameHadCamera() const { return _lastHadCamera; }

private:
    RenderStats _stats;
    int64_t _frames = 0;
    bool _lastHadCamera = false;
};

}  // namespace Engine
