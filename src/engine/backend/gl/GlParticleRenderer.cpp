// GlParticleRenderer.cpp -- instance packing and the one draw call of the particle pass.
#include "engine/backend/gl/GlParticleRenderer.h"

#include <algorithm>
#include "engine/backend/gl/GlApi.h"

#include "engine/backend/gl/GlBuffers.h"
#include "engine/backend/gl/GlShaders.h"

namespace Engine {

namespace {

// Centre and size, colour, additive flag.
constexpr int FloatsPerParticle = 9;

}  // namespace

GlParticleRenderer::~GlParticleRenderer() {
    if (_buffer) glDeleteBuffers(1, &_buffer);
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
}

// The attribute layout is recorded once in the vertex array. Draw later replaces the buffer's
// storage but keeps its name, so the recorded pointers stay valid.
bool GlParticleRenderer::Initialize(std::string& error) {
    if (!_program.Build("particles", GlShaders::ParticleVertex, GlShaders::ParticleFragment, error)) return false;
    _viewUniform = _program.Uniform("uView");
    _projectionUniform = _program.Uniform("uProjection");
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // Nine floats make a stride of 36 bytes with the attributes at offsets 0, 16 and 32; the
    // divisor 1 advances them once per particle and not per vertex.
    GlBuffers::FloatAttributes({4, 4, 1}, 1);
    glBindVertexArray(0);
    _instances.reserve(1024 * FloatsPerParticle);
    return true;
}

int GlParticleRenderer::Draw(const RenderFrame& frame, size_t& drawn) {
    // Counting first allows a single resize, and a frame without particles returns before any GL
    // call.
    size_t total = 0;
    for (const ParticleBatch& batch : frame.Particles) total += batch.Particles.size();
    if (total == 0) return 0;

    _instances.resize(total * FloatsPerParticle);
    float* out = _instances.data();
    for (const ParticleBatch& batch : frame.Particles) {
        const float additive = batch.Additive ? 1.0f : 0.0f;
        // Particles already in world space skip the matrix multiplication.
        const bool identity = batch.ParticleToWorld == Matrix4x4::Identity();
        for (const Particle& particle : batch.Particles) {
            // The matrix moves the centre alone; Size is packed as it is, so a scaling matrix does
            // not enlarge the sprites.
            const Vector3 centre = identity ? particle.Position : batch.ParticleToWorld.MultiplyPoint(particle.Position);
            const Color& color = particle.CurrentColor;
            const float packed[FloatsPerParticle] = {centre.x, centre.y, centre.z, particle.Size, color.r,
                                                     color.g,  color.b,  color.a,  additive};
            std::copy(packed, packed + FloatsPerParticle, out);
            out += FloatsPerParticle;
        }
    }

    const size_t bytes = _instances.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    // _capacity carries the size of the store, in bytes, from frame to frame, so a smaller frame
    // reuses the larger size.
    GlBuffers::Stream(GL_ARRAY_BUFFER, _instances.data(), bytes, _capacity);

    glUseProgram(_program.Id());
    glUniformMatrix4fv(_viewUniform, 1, GL_FALSE, frame.View.m);
    glUniformMatrix4fv(_projectionUniform, 1, GL_FALSE, frame.Projection.m);
    glBindVertexArray(_vertexArray);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // The quad's winding depends on the view's handedness; a sprite has no back to cull.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Six vertices make the two triangles of a sprite. The attributes are all per instance, so
    // within one sprite gl_VertexID is what tells the corners apart.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(total));
    // Blending, culling and depth writes go back to what opaque drawing needs. A depth mask left
    // off would also make a later depth clear do nothing.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    drawn += total;
    return 1;
}

}  // namespace Engine
