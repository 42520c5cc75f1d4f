// GlyphAtlas.h -- one 8-bit texture image holding the UI's glyphs, baked per font and pixel-size bucket, and its icons.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Image.h"

struct stbtt_pack_context;

namespace Engine {

class TrueTypeFont;

/// CPU side of the glyph texture (the GL renderer uploads Pixels() when Dirty()). The first time a
/// font is needed at a pixel size, the whole drawable set of that font is baked at the size's
/// bucket (the next bucket up, so glyphs are scaled down a little rather than up), into the free space
/// of the one shared image: every text and every shape of the UI then draws from one texture, in one
/// draw call. Sizes above the largest bucket are scaled up from it. When the image is full the
/// nearest bucket already baked stands in, and the shortage is logged once. Glyphs lie `Padding`
/// pixels apart, so an outline drawn by widening a glyph by up to MaxDilation texels, whose quad
/// reaches one texel further and whose taps reach MaxDilation beyond that, never picks up its
/// neighbour. The bottom row of cells holds the vector icons (UiIcons), drawn at construction.
class GlyphAtlas {
public:
    static constexpr int Size = 2048;
    static constexpr int Padding = 12;
    static constexpr float MaxDilation = 5;
    static_assert(2 * MaxDilation + 1 < Padding, "an outline's taps must stop short of the next glyph");
    /// Pixel sizes glyphs are baked at.
    static constexpr std::array<int, 19> Buckets = {10, 12, 14, 16, 18, 20, 22, 24, 28, 32,
                                                    36, 40, 44, 48, 56, 64, 72, 80, 96};

    /// Where a glyph's bitmap lies: its box relative to the pen on the baseline in bucket pixels
    /// (y down, as in the bitmap), and its texture coordinates. Empty glyphs (space) have no box.
    struct Glyph {
        float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
        bool HasBox() const { return X1 > X0 && Y1 > Y0; }
    };

    /// The glyphs of one font at one bucket.
    class Face {
    public:
        int Pixels() const { return _pixels; }
        /// `codepoint` after the drawable-set substitution (see TrueTypeFont::Drawable).
        const Glyph& Find(uint32_t codepoint) const;

    private:
        friend class GlyphAtlas;
        const TrueTypeFont* _font = nullptr;
        int _pixels = 0;
        std::vector<Glyph> _glyphs;  // printable ASCII, then Latin-1 from 160, then the extras
    };

    /// The bucket a glyph drawn `pixelSize` pixels tall (em) is baked at.
    static int BucketFor(float pixelSize);

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The glyphs of `font` for drawing at `pixelSize`, baked now when this font and bucket are new.
    /// nullptr only when nothing of this font fits in the image.
    const Face* FaceFor(const TrueTypeFont& font, float pixelSize);

    /// The texture coordinates of an icon's cell (u0, v0 its top-left corner); false for Icon::None.
    static bool IconCell(UI::Icon icon, float& u0, float& v0, float& u1, float& v1);

    const uint8_t* Pixels() const { return _pixels.data(); }
    /// Something was baked since the last MarkUploaded.
    bool Dirty() const { return _dirty; }
    void MarkUploaded() { _dirty = false; }
    size_t FaceCount() const { return _faces.size(); }

private:
    const Face* Bake(const TrueTypeFont& font, int bucket);

    std::vector<uint8_t> _pixels;
    std::unique_ptr<stbtt_pack_context> _packer;
    bool _packing = false;
    bool _dirty = false;
    bool _fullReported = false;
    std::vector<std::unique_ptr<Face>> _faces;
    std::vector<std::pair<const TrueTypeFont*, int>> _failed;
};

}  // namespace Engine
