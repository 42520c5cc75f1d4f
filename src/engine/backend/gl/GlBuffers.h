// GlBuffers.h -- the GL renderers' buffer chores: interleaved float attributes and per-frame streamed uploads.
#pragma once

#include <algorithm>
#include <cstddef>
#include "engine/backend/gl/GlApi.h"
#include <initializer_list>

namespace Engine::GlBuffers {

/// Points attributes 0, 1, ... of the bound vertex array at consecutive runs of `sizes` floats,
/// interleaved in the bound GL_ARRAY_BUFFER; a non-zero `divisor` makes them per instance.
inline void FloatAttributes(std::initializer_list<GLint> sizes, GLuint divisor) {
    GLsizei stride = 0;
    for (const GLint size : sizes) stride += static_cast<GLsizei>(size * sizeof(float));
    size_t offset = 0;
    GLuint attribute = 0;
    for (const GLint size : sizes) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        if (divisor) glVertexAttribDivisor(attribute, divisor);
        offset += static_cast<size_t>(size);
        ++attribute;
    }
}

/// Uploads `bytes` from `data` into the buffer bound at `target`. The whole store is orphaned each time,
/// so the driver hands out fresh memory instead of waiting for last frame's; it grows, at least
/// doubling, only when `bytes` outgrow `capacity`.
inline void Stream(GLenum target, const void* data, size_t bytes, size_t& capacity) {
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace Engine::GlBuffers
