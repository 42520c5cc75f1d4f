// GlScaledTarget.cpp -- the scaled target's renderbuffers and the stretching blit.
#include "engine/backend/gl/GlScaledTarget.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/gl/GlApi.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {

// One triangle over the whole window; the target's texel centres land on the window's pixels as
// the linear filter expects.
constexpr const char* StretchVertex = R"(
precision highp float;
out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID == 2 ? 3.0 : -1.0, gl_VertexID == 1 ? 3.0 : -1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";
// Alpha is forced to 1, so whatever alpha the scene left in the target never reaches the window.
constexpr const char* StretchFragment = R"(
precision highp float;
uniform sampler2D uScene;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";

}  // namespace

// Release covers only the target's own objects; the vertex array made in Initialize lives across
// resizes and goes here.
GlScaledTarget::~GlScaledTarget() {
    Release();
    if (_emptyVertexArray) glDeleteVertexArrays(1, &_emptyVertexArray);
}

bool GlScaledTarget::Initialize(std::string& error) {
    if (!_stretch.Build("stretch", StretchVertex, StretchFragment, error)) return false;
    glUseProgram(_stretch.Id());
    // uScene reads texture unit 0 for the life of the program; Present binds the colour texture to
    // that same unit.
    glUniform1i(_stretch.Uniform("uScene"), 0);
    glGenVertexArrays(1, &_emptyVertexArray);
    return true;
}

// Rounds to the nearest pixel: 1080 at 0.75 gives 810, while 1 at 0.25 rounds to 0 and is raised
// to 1, because a target side of zero could not be drawn into.
int GlScaledTarget::ScaledSide(int side, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
}

bool GlScaledTarget::Begin(int width, int height, float scale) {
    if (_unavailable || width <= 0 || height <= 0) return false;
    const int scaledWidth = ScaledSide(width, scale), scaledHeight = ScaledSide(height, scale);
    // A missing framebuffer means the first use or a Release since; otherwise the target is remade
    // only when a rounded side changes, so tiny scale changes that round to the same size cost
    // nothing.
    if (!_framebuffer || scaledWidth != _width || scaledHeight != _height) {
        // Create overwrites the object names, so the old ones have to be deleted first or they
        // would leak.
        Release();
        if (!Create(scaledWidth, scaledHeight)) {
            Release();
            // Release does not clear this flag, so after one refusal each later Begin returns
            // false at once instead of retrying every frame.
            _unavailable = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _width, _height);
    return true;
}

void GlScaledTarget::Present(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(_stretch.Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _colour);
    // A core profile context refuses to draw without a bound vertex array, even though this
    // triangle reads no attributes.
    glBindVertexArray(_emptyVertexArray);
    // The corners are (-1,-1), (-1,3) and (3,-1), which cover the whole clip square; their texture
    // coordinates run 0 to 2, so the visible part spans exactly 0 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        // This frame's scene is lost; the next ones are drawn at full size.
        Log::Info("render scale: the scaled frame could not be stretched (GL error " + std::to_string(error) +
                  "); the scene is drawn at full size");
        Release();
        _unavailable = true;
    }
}

// On failure the objects made so far stay in their fields for Begin to Release; the size is stored
// only on success.
bool GlScaledTarget::Create(int width, int height) {
    glGenTextures(1, &_colour);
    glBindTexture(GL_TEXTURE_2D, _colour);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour, 0);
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
    if (_colour) glDeleteTextures(1, &_colour);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    // Zeroed names make a second call harmless and tell Begin to create the target again.
    _framebuffer = _colour = _depth = 0;
    _width = _height = 0;
}

}  // namespace Engine
