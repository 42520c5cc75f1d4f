// GlScaledTarget.cpp -- the scaled target's renderbuffers and the stretching blit.
#include "engine/backend/gl/GlScaledTarget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/gl/GlApi.h"
#include "engine/log/Log.h"

namespace Engine {

GlScaledTarget::~GlScaledTarget() { Release(); }

int GlScaledTarget::ScaledSide(int side, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
}

bool GlScaledTarget::Begin(int width, int height, float scale) {
    if (_unavailable || width <= 0 || height <= 0) return false;
    const int scaledWidth = ScaledSide(width, scale), scaledHeight = ScaledSide(height, scale);
    if (!_framebuffer || scaledWidth != _width || scaledHeight != _height) {
        Release();
        if (!Create(scaledWidth, scaledHeight)) {
            Release();
            _unavailable = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
    return true;
}

void GlScaledTarget::Present(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        // This frame's scene is lost; the next ones are drawn at full size.
        Log::Info("render scale: the window refused the scaled frame (GL error " + std::to_string(error) +
                  "); the scene is drawn at full size");
        Release();
        _unavailable = true;
    }
}

bool GlScaledTarget::Create(int width, int height) {
    glGenRenderbuffers(1, &_colour);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum error = glGetError();
    if (status != GL_FRAMEBUFFER_COMPLETE || error != GL_NO_ERROR) {
        Log::Info("render scale: no " + std::to_string(width) + " x " + std::to_string(height) + " target (status " +
                  std::to_string(status) + ", GL error " + std::to_string(error) + "); the scene is drawn at full size");
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

void GlScaledTarget::Release() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_colour) glDeleteRenderbuffers(1, &_colour);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    _framebuffer = _colour = _depth = 0;
    _width = _height = 0;
}

}  // namespace Engine
