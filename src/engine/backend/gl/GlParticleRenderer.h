// GlParticleRenderer.h -- the particle pass: every live particle of a frame as a camera-facing soft sprite.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/gl/GlProgram.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

/// Part of GlRenderer; needs its GL context current for its whole life. One instanced draw call covers
/// every system of the frame: sprites are premultiplied, so an additive system (alpha written as 0) and an
/// alpha-blended one share the blend function ONE, ONE_MINUS_SRC_ALPHA. Depth is tested, not written, so
/// sprites hide behind meshes without cutting into each other.
class GlParticleRenderer {
public:
    GlParticleRenderer() = default;
    ~GlParticleRenderer();
    GlParticleRenderer(const GlParticleRenderer&) = delete;
    GlParticleRenderer& operator=(const GlParticleRenderer&) = delete;

    /// False with the reason in `error`.
    bool Initialize(std::string& error);
    /// Draws the frame's particles after the opaque world; returns the draw calls made (0 or 1) and
    /// adds the particles drawn to `drawn`.
    int Draw(const RenderFrame& frame, size_t& drawn);

private:
    GlProgram _program;
    int _viewUniform = -1;
    int _projectionUniform = -1;
    unsigned _vertexArray = 0;
    unsigned _buffer = 0;
    size_t _capacity = 0;  // bytes
    std::vector<float> _instances;
};

}  // namespace Engine
