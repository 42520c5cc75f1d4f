// GlPictureAtlas.h -- one RGBA texture of square cells that model pictures are rendered into by name.
#pragma once

#include <map>
#include <string>

#include "engine/math/Color.h"

namespace Engine {

/// Needs the GL context current for its whole life. A name keeps its cell: rendering it again draws
/// over the same cell. When every cell is taken, further names are refused (and drawn as plain shapes).
class GlPictureAtlas {
public:
    static constexpr int CellSize = 128;
    static constexpr int Columns = 8;
    static constexpr int Size = CellSize * Columns;

    GlPictureAtlas() = default;
    ~GlPictureAtlas();
    GlPictureAtlas(const GlPictureAtlas&) = delete;
    GlPictureAtlas& operator=(const GlPictureAtlas&) = delete;

    bool Initialize();
    /// Binds a one-cell target for the picture of `name` (its viewport, depth cleared, colour cleared
    /// to `background`); false when the atlas is full or not initialised.
    bool Begin(const std::string& name, const Color& background);
    /// Copies the picture drawn since Begin into its cell and binds the window's framebuffer again.
    void End();
    /// The texture coordinates of `name`'s cell; false for a name never rendered.
    bool Cell(const std::string& name, float& u0, float& v0, float& u1, float& v1) const;
    unsigned Texture() const { return _texture; }

private:
    unsigned _texture = 0;
    unsigned _framebuffer = 0;
    unsigned _cellFramebuffer = 0;
    unsigned _cellColour = 0;
    unsigned _cellDepth = 0;
    int _drawing = -1;
    std::map<std::string, int> _cells;
};

}  // namespace Engine
