// GlMultisampleTarget.cpp -- renderbuffers of the multisampled target, and the resolving blit.
#include "engine/backend/gl/GlMultisampleTarget.h"

#include <algorithm>
#include "engine/backend/gl/GlApi.h"
#include <string>

#include "engine/log/Log.h"

namespace Engine {

namespace {

/// The window's colour format: a multisampled blit must copy between identical formats.
GLenum WindowColourFormat() {
    // A failed query leaves this untouched, so 0, and with it GL_RGB8, is the answer when both
    // ways fail.
    GLint alphaBits = 0;
    // GL_BACK_LEFT and GL_BACK name buffers of the default framebuffer, so that one has to be
    // bound for the query.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    // Some drivers answer for GL_BACK only; an error here just means "ask the other way".
    if (glGetError() != GL_NO_ERROR) {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
        // Drops an error of the second query; left pending, it would make Create's own glGetError
        // check fail.
        glGetError();
    }
    return alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
}

}  // namespace

GlMultisampleTarget::~GlMultisampleTarget() { Release(); }

void GlMultisampleTarget::Request(int samples) {
    _requested = std::max(samples, 0);
    // A new request gets a fresh try even after an earlier refusal.
    _unavailable = false;
    // Begin compares sizes and not sample counts, so the old target has to go for a new count to
    // take effect.
    Release();
}

bool GlMultisampleTarget::Begin(int width, int height) {
    if (_requested <= 1 || _unavailable || width <= 0 || height <= 0) return false;
    if (!_framebuffer || width != _width || height != _height) {
        Release();
        if (!Create(width, height)) {
            Release();
            // Remembered until the next Request, so a refusal is not tried and logged again on
            // each frame.
            _unavailable = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    return true;
}

void GlMultisampleTarget::Resolve(unsigned destination) {
    // Blitting from a multisampled framebuffer to a single-sampled one averages the samples. GL
    // wants both rectangles equal in size for that, so any stretching has to come after this step.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER sets the read and the draw binding together, so a later read-back sees the
    // resolved image and not the samples.
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        // This frame is lost, the next ones are drawn without multisampling.
        Log::Info("anti-aliasing is off: the window refused the resolved frame (GL error " + std::to_string(error) + ")");
        Release();
        _unavailable = true;
    }
}

bool GlMultisampleTarget::Create(int width, int height) {
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maximum);
    // A request for 16 on a context with a maximum of 8 gives 8; a maximum of 1 or less ends in
    // the branch below.
    const int samples = std::min(_requested, static_cast<int>(maximum));
    if (samples <= 1) {
        Log::Info("anti-aliasing is off: the GL context offers no multisampling");
        return false;
    }
    const GLenum colourFormat = WindowColourFormat();
    glGenRenderbuffers(1, &_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colourFormat, width, height);
    // The driver may round the count up to one it supports; the depth buffer must match it.
    GLint granted = samples;
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &granted);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, granted, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum error = glGetError();
    if (status != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR) {
        Log::Info("anti-aliasing is off: no " + std::to_string(samples) + "-sample target (status " + std::to_string(status) +
                  ", GL error " + std::to_string(error) + ")");
        // Objects made so far stay in their members; Begin calls Release on a false result, which
        // frees them.
        return false;
    }
    // Release keeps _samples, so a target remade for a new window size with the same count is not
    // logged again.
    if (granted != _samples) Log::Info("anti-aliasing: " + std::to_string(granted) + " samples per pixel");
    _samples = granted;
    _width = width;
    _height = height;
    return true;
}

// Can be called on a half-made or an empty target. Zeroing the names is what tells Begin to create
// anew and Samples to report 0.
void GlMultisampleTarget::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colour) glDeleteRenderbuffers(1, &_colour);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _colour = _depth = 0;
}

}  // namespace Engine
