// GlPictureAtlas.cpp -- the picture texture, its framebuffer and the cell of each name.
#include "engine/backend/gl/GlPictureAtlas.h"

#include "engine/backend/gl/GlApi.h"

namespace Engine {

// Renders pictures one at a time into a one-cell target and copies them into numbered squares of a
// shared texture, where Cell looks them up by name. After Initialize, a Begin that returns true is
// followed by the drawing and then by End. Begin numbers the names in order of first use, and
// _drawing carries the number over to End. A failed Initialize leaves _cellFramebuffer at 0, which
// makes Begin refuse all names.
GlPictureAtlas::~GlPictureAtlas() {
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_cellFramebuffer) glDeleteFramebuffers(1, &_cellFramebuffer);
    if (_cellColour) glDeleteRenderbuffers(1, &_cellColour);
    if (_cellDepth) glDeleteRenderbuffers(1, &_cellDepth);
    if (_texture) glDeleteTextures(1, &_texture);
}

bool GlPictureAtlas::Initialize() {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // The default minifying filter expects mipmaps; without this the texture, which has one level,
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Size is 128 * 8 = 1024, giving 64 cells; the null data pointer leaves the contents undefined
    // until the clear below.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Size, Size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Every cell starts clear: an image whose picture never came shows nothing of another's.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A picture is drawn in a target of one cell, with a depth buffer of one cell, and copied into its
    // cell: the atlas itself needs no depth.
    glGenRenderbuffers(1, &_cellColour);
    glBindRenderbuffer(GL_RENDERBUFFER, _cellColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, CellSize, CellSize);
    glGenRenderbuffers(1, &_cellDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, _cellDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, CellSize, CellSize);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &_cellFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _cellFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _cellColour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _cellDepth);
    // Both framebuffers have to be complete; a failure of the first is kept through this check.
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) {
        // The zero is what Begin tests. The other objects stay until the destructor frees them.
        glDeleteFramebuffers(1, &_cellFramebuffer);
        _cellFramebuffer = 0;
    }
    return complete;
}

bool GlPictureAtlas::Begin(const std::string& name, const Color& background) {
    if (!_cellFramebuffer) return false;
    auto found = _cells.find(name);
    if (found == _cells.end()) {
        // Names are not removed, so the map's size is the next free number: the first name gets 0,
        // the 64th gets 63 and a 65th is refused.
        const int next = static_cast<int>(_cells.size());
        if (next >= Columns * Columns) return false;
        found = _cells.emplace(name, next).first;
    }
    _drawing = found->second;
    glBindFramebuffer(GL_FRAMEBUFFER, _cellFramebuffer);
    // End does not restore the viewport, so the caller sets its own before drawing elsewhere.
    glViewport(0, 0, CellSize, CellSize);
    glClearColor(background.r, background.g, background.b, background.a);
    // glClear obeys the depth mask; were it off, the last picture's depth would hide parts of this
    // one.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void GlPictureAtlas::End() {
    if (_drawing >= 0) {
        // Cells run along the rows: number 10 lies in column 10 % 8 = 2 and row 10 / 8 = 1, so x =
        // 256 and y = 128.
        const int x = (_drawing % Columns) * CellSize, y = (_drawing / Columns) * CellSize;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _cellFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
        glBlitFramebuffer(0, 0, CellSize, CellSize, x, y, x + CellSize, y + CellSize, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // A second End without a Begin then copies nothing and merely binds the window's
        // framebuffer.
        _drawing = -1;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlPictureAtlas::Cell(const std::string& name, float& u0, float& v0, float& u1, float& v1) const {
    const auto found = _cells.find(name);
    if (found == _cells.end()) return false;
    constexpr float Step = 1.0f / Columns;
    // Half a texel in, so linear filtering never reaches the next cell.
    constexpr float Inset = 0.5f / Size;
    // For cell 10, u0 = 2 * 0.125 + 0.5 / 1024, about 0.2505, and u1 is about 0.3745, half a texel
    // short of the cell's edge at 0.375.
    u0 = (found->second % Columns) * Step + Inset;
    v0 = (found->second / Columns) * Step + Inset;
    u1 = u0 + Step - 2 * Inset;
    v1 = v0 + Step - 2 * Inset;
    return true;
}

}  // namespace Engine
