// GlRopeRenderer.cpp -- rope curves cut in front of the eye, tube rings along them, one upload and one indexed draw.
#include "engine/backend/gl/GlRopeRenderer.h"

#include <algorithm>
#include <cmath>
#include "engine/backend/gl/GlApi.h"

#include "engine/backend/gl/GlBuffers.h"
#include "engine/backend/gl/GlShaders.h"
#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Position, normal, strand coordinates (along the rope in radii, around it 0..1), colour.
constexpr int FloatsPerVertex = 11;
constexpr uint32_t RingVertices = GlRopeRenderer::RingSides + 1;  // the seam's vertex twice, for the pattern

/// Any unit vector across `tangent`.
Vector3 AcrossOf(const Vector3& tangent) {
    const Vector3 reference = std::abs(tangent.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    return Vector3::Cross(tangent, reference).Normalized();
}

/// The uniform Catmull-Rom curve through b and c at t in [0, 1].
Vector3 CatmullRom(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (b * 2.0f + (c - a) * t + (a * 2.0f - b * 5.0f + c * 4.0f - d) * t2 + (b * 3.0f - a - c * 3.0f + d) * t3) * 0.5f;
}

}  // namespace

GlRopeRenderer::~GlRopeRenderer() {
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
}

bool GlRopeRenderer::Initialize(std::string& error) {
    if (!_program.Build("rope", GlShaders::RopeVertex, GlShaders::RopeFragment, error)) return false;
    _uniforms = {_program.Uniform("uViewProjection"), _program.Uniform("uCameraPosition"),
                 _program.Uniform("uLightDirection"), _program.Uniform("uLightColor"),
                 _program.Uniform("uAmbient"),        _program.Uniform("uFog"),
                 _program.Uniform("uFogColor")};
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    GlBuffers::FloatAttributes({3, 3, 2, 3}, 0);  // position, normal, strand, colour
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBindVertexArray(0);
    constexpr size_t CurveReserve = 1024;
    _curve.reserve(CurveReserve);
    _run.reserve(CurveReserve);
    _vertices.reserve(CurveReserve * RingVertices * FloatsPerVertex);
    _indices.reserve(CurveReserve * RingSides * 6);
    return true;
}

void GlRopeRenderer::BuildCurve(const RopeItem& rope, const Matrix4x4& view) {
    const std::span<const Vector3> points = rope.Points;
    const size_t last = points.size() - 1;
    const Vector3 start = points.front() + rope.StartShift, end = points.back() + rope.EndShift;
    auto shifted = [&](size_t i) {
        const float t = static_cast<float>(i) / static_cast<float>(last);
        const Vector3 p = points[i] + Vector3::LerpUnclamped(rope.StartShift, rope.EndShift, t);
        return Vector3::LerpUnclamped(p, Vector3::LerpUnclamped(start, end, t), rope.Tightening);
    };
    auto add = [&](const Vector3& p) { _curve.push_back({p, view.MultiplyPoint3x4(p).z}); };
    _curve.clear();
    for (size_t i = 0; i < last; ++i) {
        const Vector3 a = shifted(i == 0 ? 0 : i - 1), b = shifted(i), c = shifted(i + 1);
        const Vector3 d = shifted(std::min(i + 2, last));
        for (int s = 0; s < Subdivisions; ++s) add(CatmullRom(a, b, c, d, static_cast<float>(s) / Subdivisions));
    }
    add(shifted(last));
}

void GlRopeRenderer::AddVisibleRuns(const RopeItem& rope, float nearest, float pixelsPerRadian) {
    _run.clear();
    for (size_t i = 0; i < _curve.size(); ++i) {
        const CurvePoint& point = _curve[i];
        const bool visible = point.Depth >= nearest;
        if (i > 0 && visible != (_curve[i - 1].Depth >= nearest)) {
            // The curve crosses the cut between the two points: the tube ends or starts exactly on it.
            const CurvePoint& before = _curve[i - 1];
            const float t = (nearest - before.Depth) / (point.Depth - before.Depth);
            _run.push_back({Vector3::LerpUnclamped(before.Position, point.Position, t), nearest});
            if (!visible) {
                AddTube(rope, pixelsPerRadian);
                _run.clear();
            }
        }
        if (visible) _run.push_back(point);
    }
    AddTube(rope, pixelsPerRadian);
}

void GlRopeRenderer::AddTube(const RopeItem& rope, float pixelsPerRadian) {
    if (_run.size() < 2) return;
    const uint32_t firstVertex = static_cast<uint32_t>(_vertices.size() / FloatsPerVertex);
    const Color& color = rope.TubeColor;
    const float minimumRadiusPerDepth = 0.5f * MinimumPixelWidth / pixelsPerRadian;
    Vector3 across = AcrossOf((_run[1].Position - _run[0].Position).Normalized());
    float along = 0;
    for (size_t i = 0; i < _run.size(); ++i) {
        const Vector3& behind = _run[i == 0 ? 0 : i - 1].Position;
        const Vector3& ahead = _run[i + 1 < _run.size() ? i + 1 : i].Position;
        if (i > 0) along += Vector3::Distance(_run[i - 1].Position, _run[i].Position) / rope.Radius;
        Vector3 tangent = (ahead - behind).Normalized();
        if (tangent.SqrMagnitude() < 0.5f) tangent = Vector3::Forward();
        // Carry the previous ring's frame along (drop its part along the new tangent) so the tube never twists.
        const Vector3 carried = across - tangent * Vector3::Dot(across, tangent);
        across = carried.SqrMagnitude() > 1e-8f ? carried.Normalized() : AcrossOf(tangent);
        const Vector3 up = Vector3::Cross(tangent, across);
        const float radius = Mathf::Max(rope.Radius, _run[i].Depth * minimumRadiusPerDepth);
        for (uint32_t k = 0; k < RingVertices; ++k) {
            const float around = static_cast<float>(k) / RingSides;
            const float angle = 2 * Mathf::Pi * around;
            const Vector3 normal = across * std::cos(angle) + up * std::sin(angle);
            const Vector3 p = _run[i].Position + normal * radius;
            _vertices.insert(_vertices.end(),
                             {p.x, p.y, p.z, normal.x, normal.y, normal.z, along, around, color.r, color.g, color.b});
        }
    }
    for (uint32_t segment = 0; segment + 1 < _run.size(); ++segment) {
        const uint32_t ring = firstVertex + segment * RingVertices;
        for (uint32_t k = 0; k < RingSides; ++k) {
            const uint32_t a = ring + k, b = a + 1, c = a + RingVertices, d = b + RingVertices;
            _indices.insert(_indices.end(), {a, c, b, b, c, d});
        }
    }
}

int GlRopeRenderer::Draw(const RenderFrame& frame, size_t& triangles) {
    if (frame.Ropes.empty()) return 0;
    _vertices.clear();
    _indices.clear();
    // Pixels per radian of view at the screen's centre: the projection's vertical focal length.
    const float pixelsPerRadian = Mathf::Max(frame.Projection(1, 1) * 0.5f * static_cast<float>(frame.ScreenHeight), 1.0f);
    for (const RopeItem& rope : frame.Ropes) {
        if (rope.Points.size() < 2 || rope.Radius <= 0) continue;
        BuildCurve(rope, frame.View);
        // A rope reaches the eye from its ends: what swings nearer than most of the depth of the
        // nearer end in front of the eye is passing beside or behind the camera, where it would cover
        // the screen (an end behind the camera says nothing of where the rope may be seen).
        const float startDepth = _curve.front().Depth, endDepth = _curve.back().Depth;
        const float nearerEnd = startDepth > 0 && endDepth > 0 ? Mathf::Min(startDepth, endDepth)
                                                               : Mathf::Max(Mathf::Max(startDepth, endDepth), 0.0f);
        const float nearest = Mathf::Max(Mathf::Max(NearestDepth, frame.NearClipPlane + rope.Radius), NearerEndShare * nearerEnd);
        AddVisibleRuns(rope, nearest, pixelsPerRadian);
    }
    if (_indices.empty()) return 0;

    glBindVertexArray(_vertexArray);
    const size_t vertexBytes = _vertices.size() * sizeof(float);
    const size_t indexBytes = _indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    GlBuffers::Stream(GL_ARRAY_BUFFER, _vertices.data(), vertexBytes, _vertexCapacity);
    GlBuffers::Stream(GL_ELEMENT_ARRAY_BUFFER, _indices.data(), indexBytes, _indexCapacity);

    const Matrix4x4 viewProjection = frame.Projection * frame.View;
    const Color light = frame.LightColor * frame.LightIntensity;
    glUseProgram(_program.Id());
    glUniformMatrix4fv(_uniforms.ViewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform3f(_uniforms.CameraPosition, frame.CameraPosition.x, frame.CameraPosition.y, frame.CameraPosition.z);
    glUniform3f(_uniforms.LightDirection, frame.LightDirection.x, frame.LightDirection.y, frame.LightDirection.z);
    glUniform3f(_uniforms.LightColor, light.r, light.g, light.b);
    glUniform3f(_uniforms.Ambient, frame.Ambient.r, frame.Ambient.g, frame.Ambient.b);
    glUniform3f(_uniforms.Fog, frame.Sky.FogStart, frame.Sky.FogEnd, frame.Sky.Fog ? 1.0f : 0.0f);
    glUniform3f(_uniforms.FogColor, frame.Sky.FogColor.r, frame.Sky.FogColor.g, frame.Sky.FogColor.b);
    // The fragment shader lights either side, and ring winding flips with the view: no culling here.
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, nullptr);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    triangles += _indices.size() / 3;
    return 1;
}

}  // namespace Engine
