// GlPictureAtlas.cpp -- the picture texture, its framebuffer and the cell of each name.
#include "engine/backend/gl/GlPictureAtlas.h"

#include "engine/backend/gl/GlApi.h"

namespace Engine {

GlPictureAtlas::~GlPictureAtlas() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
    if (_texture) glDeleteTextures(1, &_texture);
}

bool GlPictureAtlas::Initialize() {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Size, Size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Size, Size);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Every cell starts clear: an image whose picture never came shows nothing of another's.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return complete;
}

bool GlPictureAtlas::Begin(const std::string& name, const Color& background) {
    if (!_framebuffer) return false;
    auto found = _cells.find(name);
    if (found == _cells.end()) {
        const int next = static_cast<int>(_cells.size());
        if (next >= Columns * Columns) return false;
        found = _cells.emplace(name, next).first;
    }
    const int x = (found->second % Columns) * CellSize, y = (found->second / Columns) * CellSize;
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(x, y, CellSize, CellSize);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, CellSize, CellSize);
    glClearColor(background.r, background.g, background.b, background.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    return true;
}

void GlPictureAtlas::End() const { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

bool GlPictureAtlas::Cell(const std::string& name, float& u0, float& v0, float& u1, float& v1) const {
    const auto found = _cells.find(name);
    if (found == _cells.end()) return false;
    constexpr float Step = 1.0f / Columns;
    // Half a texel in, so linear filtering never reaches the next cell.
    constexpr float Inset = 0.5f / Size;
    u0 = (found->second % Columns) * Step + Inset;
    v0 = (found->second / Columns) * Step + Inset;
    u1 = u0 + Step - 2 * Inset;
    v1 = v0 + Step - 2 * Inset;
    return true;
}

}  // namespace Engine
