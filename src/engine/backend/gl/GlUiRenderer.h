// GlUiRenderer.h -- draws the root canvases over the 3D frame: one program, one texture, one draw call.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/backend/gl/GlPictureAtlas.h"
#include "engine/backend/gl/GlProgram.h"
#include "engine/backend/gl/GlyphAtlas.h"
#include "engine/backend/gl/TrueTypeFont.h"
#include "engine/backend/gl/UiBatch.h"

namespace Engine {

namespace UI {
class Canvas;
class TextMeasurer;
}  // namespace UI

class FontTextMeasurer;

/// Owned by GlRenderer; needs the GL context current for its whole life. Shapes and glyphs share the
/// glyph atlas texture and one vertex layout, so a frame's whole UI is a single blended draw (software
/// GL pays for each draw and state change). Only what the atlas baked since the last frame is uploaded.
class GlUiRenderer {
public:
    GlUiRenderer();
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    /// Builds the program and buffers and loads the display font, or else DejaVu Sans (and Bold), from
    /// `fontFolders` (see FontLocator). No font is logged once and only means no text; false only
    /// when GL fails.
    bool Initialize(std::span<const std::filesystem::path> fontFolders, std::string& error);

    /// Draws `canvases` (in order) over the current framebuffer of `width` x `height` pixels. Returns
    /// the draw calls made (0 when nothing is visible).
    int Draw(std::span<UI::Canvas* const> canvases, int width, int height);

    bool HasFont() const { return _regular.IsLoaded(); }
    /// Images whose sprite names a picture of `pictures` draw that picture (texture unit 1); null: none.
    void SetPictures(const GlPictureAtlas* pictures);
    /// Metrics of the fonts drawn with; nullptr without a font (the headless measurer then stays).
    const UI::TextMeasurer* Measurer() const;
    /// The atlas texture's height in texels (its width is GlyphAtlas::Width).
    int AtlasTextureHeight() const { return _textureHeight; }
    /// The triangles of the last Draw.
    size_t LastVertexCount() const { return _batch.Vertices().size(); }

    /// The file the UI's text is set in; empty without a font.
    const std::string& FontPath() const { return _regular.Path(); }

private:
    void LoadFonts(std::span<const std::filesystem::path> fontFolders);
    /// Uploads the atlas's pending patches, into a taller texture first when the atlas grew.
    void UploadAtlas();
    void CreateAtlasTexture(int height);
    void GrowAtlasTexture(int height);

    GlProgram _program;
    int _screenSizeUniform = -1;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    size_t _vertexCapacity = 0;  // bytes
    unsigned _texture = 0;
    int _textureHeight = 0;
    int _atlasSizeUniform = -1;
    TrueTypeFont _regular;
    TrueTypeFont _bold;
    GlyphAtlas _atlas;
    UiBatch _batch;
    const GlPictureAtlas* _pictures = nullptr;
    std::unique_ptr<FontTextMeasurer> _measurer;
};

}  // namespace Engine
