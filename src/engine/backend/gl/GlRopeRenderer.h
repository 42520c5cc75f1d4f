// GlRopeRenderer.h -- the rope pass: every rope of a frame as a smooth, round, twisted tube, in one draw call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/gl/GlProgram.h"
#include "engine/render/RenderFrame.h"

namespace Engine {

/// Part of GlRenderer; needs its GL context current for its whole life. Each rope's points are shifted
/// onto its ends' current positions (and toward the line between them as the item's tightening asks),
/// smoothed into a curve, and cut where the curve comes nearer to the eye than NearestDepth or than
/// NearerEndShare of the depth of its nearer end in front of the eye: a rope passing beside the camera
/// would otherwise cover the screen. What is left is wrapped in rings of RingSides vertices with round
/// normals and texture coordinates along and around the tube, in one dynamic vertex buffer; one
/// indexed draw shows every rope with a twisted-strand pattern.
class GlRopeRenderer {
public:
    static constexpr int RingSides = 10;
    /// Curve points per simulated segment.
    static constexpr int Subdivisions = 3;
    /// m in front of the camera (or the near plane plus the radius, if that is further): nothing of a
    /// rope nearer than this is drawn.
    static constexpr float NearestDepth = 0.3f;
    /// Of the nearer end's depth: a rope from a hand in front of the eye is not drawn behind the hand.
    static constexpr float NearerEndShare = 0.8f;
    /// A far rope is drawn at least this wide on screen, so it thins to a line instead of breaking up.
    static constexpr float MinimumPixelWidth = 1.5f;

    GlRopeRenderer() = default;
    ~GlRopeRenderer();
    GlRopeRenderer(const GlRopeRenderer&) = delete;
    GlRopeRenderer& operator=(const GlRopeRenderer&) = delete;

    /// Compiles the rope program; false with the reason in `error`.
    bool Initialize(std::string& error);
    /// Draws with its own program (the caller's program binding is not kept). Returns the draw calls
    /// made (0 or 1) and adds the triangles drawn to `triangles`.
    int Draw(const RenderFrame& frame, size_t& triangles);

private:
    /// The rope's curve, end shifts applied, into _curve (with each point's depth in front of the eye).
    void BuildCurve(const RopeItem& rope, const Matrix4x4& view);
    /// Tubes around the runs of the curve that lie beyond `nearest`.
    void AddVisibleRuns(const RopeItem& rope, float nearest, float pixelsPerRadian);
    /// One tube along the curve points `run`, which all lie in front of the cut.
    void AddTube(const RopeItem& rope, float pixelsPerRadian);

    GlProgram _program;
    struct {
        int ViewProjection, CameraPosition, LightDirection, LightColor, Ambient, Fog, FogColor;
    } _uniforms{};
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    size_t _vertexCapacity = 0;  // bytes
    size_t _indexCapacity = 0;   // bytes
    struct CurvePoint {
        Vector3 Position;
        float Depth = 0;
    };
    std::vector<CurvePoint> _curve;
    std::vector<CurvePoint> _run;
    std::vector<float> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace Engine
