// GlShadowRenderer.h -- the blob shadow pass: every shadow of a frame as a soft dark ellipse on the ground, in one instanced draw.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/gl/GlProgram.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

/// Part of GlRenderer; needs its GL context current for its whole life. Draw after the opaque meshes:
/// the ellipses are depth-tested against them (a leg in front hides its shadow) without writing depth,
/// lifted a little off the ground so they never fight it, and blended toward a cool dark colour with a
/// radial falloff, so overlapping shadows deepen and nothing has a hard edge.
class GlShadowRenderer {
public:
    /// m above the ground the ellipses are drawn at.
    static constexpr float Lift = 0.015f;

    GlShadowRenderer() = default;
    ~GlShadowRenderer();
    GlShadowRenderer(const GlShadowRenderer&) = delete;
    GlShadowRenderer& operator=(const GlShadowRenderer&) = delete;

    bool Initialize(std::string& error);
    /// Returns the draw calls made (0 or 1); `viewProjection` is the frame's.
    int Draw(const RenderFrame& frame, const Matrix4x4& viewProjection);

private:
    GlProgram _program;
    int _viewProjectionUniform = -1;
    unsigned _vertexArray = 0;
    unsigned _instanceBuffer = 0;
    size_t _capacity = 0;  // bytes
    std::vector<float> _instances;
};

}  // namespace Engine
