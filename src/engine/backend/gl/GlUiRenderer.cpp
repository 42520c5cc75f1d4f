// GlUiRenderer.cpp -- fonts, the atlas texture, the vertex stream and the blended overlay draw.
#include "engine/backend/gl/GlUiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <vector>
#include "engine/backend/gl/GlApi.h"

#include "engine/backend/gl/FontLocator.h"
#include "engine/backend/gl/FontTextMeasurer.h"
#include "engine/backend/gl/GlBuffers.h"
#include "engine/backend/gl/GlShaders.h"
#include "engine/log/Log.h"

namespace Engine {

// Draws UI canvases as one blended triangle list whose vertices carry shapes, glyphs, icons and
// pictures alike. The batch, built on the glyph atlas, turns the canvases into vertices; the atlas
// keeps its changes as pending patches, which are copied into a texture that is replaced by a
// taller one when the atlas outgrows it. Initialize has to succeed before Draw, since it builds
// the program, picks the fonts and creates that texture. In each Draw the batch comes first, then
// the upload, then the draw call, so the texture is current when it is sampled. Pictures come from
// a separate atlas that the caller hands in.
GlUiRenderer::GlUiRenderer() : _batch(_atlas) {}

GlUiRenderer::~GlUiRenderer() {
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_texture) glDeleteTextures(1, &_texture);
}

// Only a shader that does not build or a GL error makes this fail; missing fonts are logged and
// leave the UI without text.
bool GlUiRenderer::Initialize(std::span<const std::filesystem::path> fontFolders, std::string& error) {
    if (!_program.Build("ui", GlShaders::OverlayVertex, GlShaders::OverlayFragment, error)) return false;
    _screenSizeUniform = _program.Uniform("uScreenSize");
    glUseProgram(_program.Id());
    // The samplers are tied to units 0 and 1 once; Draw has to bind the glyph atlas and the
    // pictures to the same units.
    glUniform1i(_program.Uniform("uAtlas"), 0);
    glUniform1i(_program.Uniform("uPictures"), 1);

    LoadFonts(fontFolders);

    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    // glVertexAttribPointer records the buffer bound at that moment, so the vertex buffer must be
    // bound before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    constexpr GLsizei Stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(UiVertex, X)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(UiVertex, U)));
    glEnableVertexAttribArray(2);
    // One attribute takes four floats from ShapeX on, so those members must stay adjacent and in
    // order in UiVertex; the same holds for the four from Radius.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(UiVertex, ShapeX)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(offsetof(UiVertex, Radius)));
    glEnableVertexAttribArray(4);
    // Normalised bytes: 255 reaches the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, Stride, reinterpret_cast<void*>(offsetof(UiVertex, R)));
    glBindVertexArray(0);

    _atlasSizeUniform = _program.Uniform("uAtlasSize");
    CreateAtlasTexture(_atlas.Height());
    UploadAtlas();
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR) {
        error = "OpenGL reported error " + std::to_string(glError) + " while the UI renderer was set up";
        return false;
    }
    return true;
}

// Tries the display face, then the regular face with an optional bold. The batch and the measurer
// are given the same faces in each case, so text is laid out with the widths it is drawn with. If
// no face loads, neither is set.
void GlUiRenderer::LoadFonts(std::span<const std::filesystem::path> fontFolders) {
    // The display face has a single weight: bold runs are set in it too.
    std::string fontError;
    const std::filesystem::path displayPath = FontLocator::Find(FontLocator::DisplayFile, fontFolders);
    if (!displayPath.empty() && _regular.Load(displayPath.string(), fontError)) {
        _batch.SetFonts(&_regular, nullptr);
        _measurer = std::make_unique<FontTextMeasurer>(_regular, nullptr);
        return;
    }
    if (!displayPath.empty()) Log::Warning(fontError + "; the UI falls back to DejaVu Sans");
    else
        Log::Info(std::string("no ") + std::string(FontLocator::DisplayFile) +
                  " in the font folders (install fonts-quicksand); the UI is set in DejaVu Sans");

    const std::filesystem::path regularPath = FontLocator::Find(FontLocator::RegularFile, fontFolders);
    if (regularPath.empty()) {
        Log::Warning(std::string("no ") + std::string(FontLocator::RegularFile) +
                     " in the font folders (install fonts-dejavu-core); the UI is drawn without text");
        return;
    }
    if (!_regular.Load(regularPath.string(), fontError)) {
        Log::Warning(fontError + "; the UI is drawn without text");
        return;
    }
    // Bold is optional: bold runs use the regular cut without it.
    const std::filesystem::path boldPath = FontLocator::Find(FontLocator::BoldFile, fontFolders);
    if (boldPath.empty() || !_bold.Load(boldPath.string(), fontError))
        Log::Info("no bold font found; bold text is drawn in the regular weight");
    _batch.SetFonts(&_regular, _bold.IsLoaded() ? &_bold : nullptr);
    _measurer = std::make_unique<FontTextMeasurer>(_regular, _bold.IsLoaded() ? &_bold : nullptr);
}

// Null until a font has loaded, and still null after Initialize when none was found. The renderer
// keeps ownership.
const UI::TextMeasurer* GlUiRenderer::Measurer() const { return _measurer.get(); }

// The pointer is kept both here and inside the lookup, so the picture atlas must outlive its use
// by this renderer or be replaced by another call. Null installs an empty lookup.
void GlUiRenderer::SetPictures(const GlPictureAtlas* pictures) {
    _pictures = pictures;
    _batch.SetPictures(pictures ? [pictures](const std::string& name, float& u0, float& v0, float& u1,
                                             float& v1) { return pictures->Cell(name, u0, v0, u1, v1); }
                                : UiBatch::PictureLookup());
}

// Overwrites _texture without deleting the previous one, and leaves the new texture bound;
// GrowAtlasTexture relies on both.
void GlUiRenderer::CreateAtlasTexture(int height) {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Starts empty (zero: far outside every glyph), so texels no patch wrote draw nothing.
    std::vector<uint8_t> empty(static_cast<size_t>(GlyphAtlas::Width) * static_cast<size_t>(height), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::Width, height, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
    _textureHeight = height;
}

void GlUiRenderer::GrowAtlasTexture(int height) {
    // The taller texture takes over what the old one holds through a framebuffer on the old one: the
    // pixels are never copied back to the CPU.
    const unsigned old = _texture;
    const int oldHeight = _textureHeight;
    CreateAtlasTexture(height);
    unsigned framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Attaching the old texture makes it the source of the copy below, while the destination is
    // the new texture that CreateAtlasTexture left bound. Rows keep their place, so texel
    // positions already in use stay valid.
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, old, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GlyphAtlas::Width, oldHeight);
    else
        Log::Warning("GlyphAtlas: the atlas texture could not be moved into a taller one; earlier text is blank");
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    // The old texture can go only now, after the copy has read from it.
    glDeleteTextures(1, &old);
}

void GlUiRenderer::UploadAtlas() {
    // Growing comes first because a patch may lie below the old texture's last row, and GL rejects
    // an update that reaches outside the texture.
    if (_atlas.Height() > _textureHeight) GrowAtlasTexture(_atlas.Height());
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Patch rows are packed without padding. Under the default alignment of 4, a patch 13 texels
    // wide would be read as 16 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const GlyphAtlas::Patch& patch : _atlas.Pending())
        glTexSubImage2D(GL_TEXTURE_2D, 0, patch.X, patch.Y, patch.Width, patch.Height, GL_RED, GL_UNSIGNED_BYTE,
                        patch.Pixels.data());
    _atlas.MarkUploaded();
}

// Returns the draw calls made, 0 or 1. With no vertices or an empty window it leaves before
// touching GL, and pending atlas patches wait for a later call.
int GlUiRenderer::Draw(std::span<UI::Canvas* const> canvases, int width, int height) {
    _batch.Clear();
    _batch.AddCanvases(canvases);
    const std::vector<UiVertex>& vertices = _batch.Vertices();
    if (vertices.empty() || width <= 0 || height <= 0) return 0;

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _pictures ? _pictures->Texture() : 0);
    // Unit 0 must be active before the upload, which binds the atlas texture to the active unit
    // and would otherwise displace the pictures on unit 1.
    glActiveTexture(GL_TEXTURE0);
    if (_atlas.Dirty()) UploadAtlas();
    // Bound even when nothing was uploaded, since unit 0 may hold another texture by now.
    glBindTexture(GL_TEXTURE_2D, _texture);

    const size_t bytes = vertices.size() * sizeof(UiVertex);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    GlBuffers::Stream(GL_ARRAY_BUFFER, vertices.data(), bytes, _vertexCapacity);

    // Without a depth test, later triangles paint over earlier ones, so the order of the vertices
    // decides what is on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are not premultiplied, so they are weighted by alpha here. Alpha itself uses GL_ONE
    // to accumulate coverage: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program.Id());
    glUniform2f(_screenSizeUniform, static_cast<float>(width), static_cast<float>(height));
    // Set on every draw because the upload may have grown the texture: texel row 256 is at 0.5 in
    // a height of 512 but at 0.25 in 1024.
    glUniform2f(_atlasSizeUniform, static_cast<float>(GlyphAtlas::Width), static_cast<float>(_textureHeight));
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace Engine
