// GlShadowRenderer.cpp -- shadow instances upload and the blended, depth-tested draw.
#include "engine/backend/gl/GlShadowRenderer.h"

#include <algorithm>
#include "engine/backend/gl/GlApi.h"

#include "engine/backend/gl/GlBuffers.h"
#include "engine/backend/gl/GlShaders.h"

namespace Engine {

namespace {

// (centre, opacity), (half axis x on the ground, half axis z on the ground).
constexpr int FloatsPerShadow = 8;

}  // namespace

GlShadowRenderer::~GlShadowRenderer() {
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
}

bool GlShadowRenderer::Initialize(std::string& error) {
    if (!_program.Build("shadow", GlShaders::ShadowVertex, GlShaders::ShadowFragment, error)) return false;
    _viewProjectionUniform = _program.Uniform("uViewProjection");
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_instanceBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    GlBuffers::FloatAttributes({4, 4}, 1);  // the centre, then the axes
    glBindVertexArray(0);
    _instances.reserve(128 * FloatsPerShadow);
    return true;
}

int GlShadowRenderer::Draw(const RenderFrame& frame, const Matrix4x4& viewProjection) {
    if (frame.Shadows.empty()) return 0;
    _instances.clear();
    for (const ShadowItem& shadow : frame.Shadows)
        _instances.insert(_instances.end(), {shadow.Centre.x, shadow.Centre.y + Lift, shadow.Centre.z, shadow.Opacity,
                                             shadow.HalfAxisX.x, shadow.HalfAxisX.z, shadow.HalfAxisZ.x, shadow.HalfAxisZ.z});
    const size_t bytes = _instances.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    GlBuffers::Stream(GL_ARRAY_BUFFER, _instances.data(), bytes, _capacity);

    glUseProgram(_program.Id());
    glUniformMatrix4fv(_viewProjectionUniform, 1, GL_FALSE, viewProjection.m);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Premultiplied: the ground keeps (1 - a) of its colour and takes a of the shadow's.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(_vertexArray);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(frame.Shadows.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace Engine
