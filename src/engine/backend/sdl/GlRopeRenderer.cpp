// GlRopeRenderer.cpp -- tube rings along each rope, one upload and one indexed draw.
#include "engine/backend/sdl/GlRopeRenderer.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Position, colour: the lit program's attribute 0 and its per-instance colour slot 7, here per vertex.
constexpr int FloatsPerVertex = 7;
// These locations must stay equal to the layout numbers in the lit vertex shader; the model matrix
// takes four in a row from 3.
constexpr GLuint PositionAttribute = 0, ColorAttribute = 7;
constexpr GLuint ModelAttribute = 3, ColorMultiplyAttribute = 8, EffectsAttribute = 9;

/// Any unit vector across `tangent`.
Vector3 AcrossOf(const Vector3& tangent) {
    // A cross product with a nearly parallel vector almost vanishes, so a steep tangent is crossed
    // with Right instead of Up.
    const Vector3 reference = std::abs(tangent.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    return Vector3::Cross(tangent, reference).Normalized();
}

}  // namespace

// The names stay 0 until Initialize runs, so an object that was never initialised makes no GL call
// here.
GlRopeRenderer::~GlRopeRenderer() {
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
}

void GlRopeRenderer::Initialize() {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    constexpr GLsizei Stride = FloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(PositionAttribute);
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(ColorAttribute);
    glVertexAttribPointer(ColorAttribute, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(3 * sizeof(float)));
    // The element buffer binding is stored in the bound vertex array, so this must come before the
    // array is unbound; Draw then gets it back by binding the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBindVertexArray(0);
    _vertices.reserve(1024 * FloatsPerVertex);
    _indices.reserve(1024 * 6 * RingVertices);
}

// Appends one rope to the shared arrays: six vertices per point and 36 indices per segment. The
// rope must have at least two points, because points[1] is read at once.
void GlRopeRenderer::AddRope(const RopeItem& rope) {
    const std::span<const Vector3> points = rope.Points;
    // Indices count from the start of the shared buffer, so each rope offsets its own by the
    // vertices already there.
    const uint32_t firstVertex = static_cast<uint32_t>(_vertices.size() / FloatsPerVertex);
    const Color& color = rope.TubeColor;
    Vector3 across = AcrossOf((points[1] - points[0]).Normalized());
    for (size_t i = 0; i < points.size(); ++i) {
        // Inner points take their direction from both neighbours, which tilts the ring halfway
        // into a bend; the two ends use their single segment.
        const Vector3& behind = points[i == 0 ? 0 : i - 1];
        const Vector3& ahead = points[i + 1 < points.size() ? i + 1 : i];
        Vector3 tangent = (ahead - behind).Normalized();
        // A unit tangent has squared length 1, so a value below 0.5 means the neighbours gave no
        // direction.
        if (tangent.SqrMagnitude() < 0.5f) tangent = Vector3::Forward();
        // Carry the previous ring's frame along (drop its part along the new tangent) so the tube never twists.
        Vector3 carried = across - tangent * Vector3::Dot(across, tangent);
        // When the rope turns to run along the old `across`, almost nothing is left of it, and a
        // fresh perpendicular is taken.
        across = carried.SqrMagnitude() > 1e-8f ? carried.Normalized() : AcrossOf(tangent);
        const Vector3 up = Vector3::Cross(tangent, across);
        for (int k = 0; k < RingVertices; ++k) {
            const float angle = 2 * Mathf::Pi * static_cast<float>(k) / RingVertices;
            const Vector3 p = points[i] + (across * std::cos(angle) + up * std::sin(angle)) * rope.Radius;
            _vertices.insert(_vertices.end(), {p.x, p.y, p.z, color.r, color.g, color.b, color.a});
        }
    }
    for (uint32_t segment = 0; segment + 1 < points.size(); ++segment) {
        const uint32_t ring = firstVertex + segment * RingVertices;
        for (uint32_t k = 0; k < RingVertices; ++k) {
            // The modulo closes the ring: for k = 5 with ring = 0, a = 5, b = 0, c = 11 and d = 6,
            // giving triangles 5-11-0 and 0-11-6.
            const uint32_t a = ring + k, b = ring + (k + 1) % RingVertices;
            const uint32_t c = a + RingVertices, d = b + RingVertices;
            _indices.insert(_indices.end(), {a, c, b, b, c, d});
        }
    }
}

int GlRopeRenderer::Draw(const RenderFrame& frame, size_t& triangles) {
    if (frame.Ropes.empty()) return 0;
    _vertices.clear();
    _indices.clear();
    for (const RopeItem& rope : frame.Ropes) AddRope(rope);
    if (_indices.empty()) return 0;

    glBindVertexArray(_vertexArray);
    const size_t vertexBytes = _vertices.size() * sizeof(float);
    const size_t indexBytes = _indices.size() * sizeof(uint32_t);
    // Capacity at least doubles when it is exceeded, so a slowly growing rope set seldom changes
    // the buffer size: 100 bytes held and 120 needed gives 200.
    if (vertexBytes > _vertexCapacity) _vertexCapacity = std::max(vertexBytes, _vertexCapacity * 2);
    if (indexBytes > _indexCapacity) _indexCapacity = std::max(indexBytes, _indexCapacity * 2);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Null data asks for new storage, so the driver need not wait for a draw still reading the old
    // contents; only the used part is then filled.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), _vertices.data());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), _indices.data());

    // Attributes without an array read these constants: an identity transform, no tint, unit scale.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttrib4f(ModelAttribute + column, column == 0 ? 1.0f : 0.0f, column == 1 ? 1.0f : 0.0f,
                         column == 2 ? 1.0f : 0.0f, column == 3 ? 1.0f : 0.0f);
    glVertexAttrib4f(ColorMultiplyAttribute, 1, 1, 1, 1);
    // Highlight and fresnel are 0 and scale is 1. Pattern 0 makes the shader's mask 0, so the
    // pattern colour in slot 10 has no effect and is not set.
    glVertexAttrib4f(EffectsAttribute, 0, 0, 1, 0);
    // The fragment shader lights either side, and ring winding flips with the view: no culling here.
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indices.size()), GL_UNSIGNED_INT, nullptr);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    // One segment has 36 indices, which adds 12 triangles.
    triangles += _indices.size() / 3;
    return 1;
}

}  // namespace Engine
