// GlRopeRenderer.h -- the rope pass: every rope of a frame as a lit six-sided tube, in one draw call.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace Engine {

/// Part of GlRenderer; needs its GL context current for its whole life. Builds a ring of six vertices
/// around every rope point into one dynamic vertex buffer (and the segments' quads into one index
/// buffer) and draws all ropes at once with the lit mesh program, which the caller has bound with its
/// frame uniforms. The program's per-instance inputs are fed as constants: no transform, no tint.
class GlRopeRenderer {
public:
    static constexpr int RingVertices = 6;

    GlRopeRenderer() = default;
    ~GlRopeRenderer();
    GlRopeRenderer(const GlRopeRenderer&) = delete;
    GlRopeRenderer& operator=(const GlRopeRenderer&) = delete;

    void Initialize();
    /// Returns the draw calls made (0 or 1) and adds the triangles drawn to `triangles`.
    int Draw(const RenderFrame& frame, size_t& triangles);

private:
    void AddRope(const RopeItem& rope);

    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    size_t _vertexCapacity = 0;  // bytes
    size_t _indexCapacity = 0;   // bytes
    std::vector<float> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace Engine
