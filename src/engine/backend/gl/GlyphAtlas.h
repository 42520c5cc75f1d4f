// GlyphAtlas.h -- where the UI's glyphs (per font and pixel-size bucket) and icons lie in the one 8-bit atlas texture, and the patches still to upload.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/Image.h"

namespace Engine {

class TrueTypeFont;

/// The CPU side of the UI's atlas texture. It keeps no image of the texture: a glyph or icon is drawn
/// into a patch of its own, which the GL renderer uploads (Pending, then MarkUploaded frees it), so the
/// pixels live once, in the texture. A font at a pixel size draws from the glyphs of the size's bucket
/// (the next bucket up, so glyphs are scaled down a little rather than up; sizes above the largest
/// bucket are scaled up from it), and each glyph is baked the first time a text shows it: the atlas
/// holds what the UI uses, whatever sizes a screen of any pixel density asks for.
///
/// Every texel is a distance field: `EdgeValue` on a glyph's outline, rising inside, falling outside by
/// 1 / `FieldSpan` per texel, with the outline placed to a fraction of a texel from the glyph's own
/// anti-aliased coverage. The shader turns it back into that coverage with one read, and into an
/// outline of up to `MaxDilation` texels by moving the edge outwards with the same read. Each glyph
/// keeps `Margin` texels of its field on every side, so an outline never reaches a neighbour.
///
/// Glyphs are packed in shelves below one row of icon cells (UiIcons), each shelf holding glyphs of
/// one height class, and the texture is only as tall as the shelves in use: Height() doubles (up to
/// MaxHeight) when a glyph needs more room, and the renderer then moves what it holds into the taller
/// texture. Texture coordinates are in texels (the shader divides by the texture's size), so nothing
/// baked moves when the texture grows. When even MaxHeight is full, a glyph that finds no room is
/// drawn as nothing and the shortage is logged once.
class GlyphAtlas {
public:
    static constexpr int Width = 2048;
    static constexpr int MinHeight = 512;
    /// The largest texture side every GLES 3 device offers.
    static constexpr int MaxHeight = 2048;
    static constexpr int Margin = 6;
    static constexpr float MaxDilation = 5;
    static_assert(MaxDilation + 1 <= Margin, "an outline and its soft edge must stay inside the glyph's margin");
    /// Texels of distance per unit of the stored field, and the field's value on the outline: the field
    /// reaches from 1.5 texels inside the outline to 6.5 outside.
    static constexpr float FieldSpan = 8;
    static constexpr float EdgeValue = 6.5f / FieldSpan;
    /// Pixel sizes glyphs are baked at.
    static constexpr std::array<int, 19> Buckets = {10, 12, 14, 16, 18, 20, 22, 24, 28, 32,
                                                    36, 40, 44, 48, 56, 64, 72, 80, 96};

    /// Where a glyph's bitmap lies: its box relative to the pen on the baseline in bucket pixels
    /// (y down, as in the bitmap), and its box in the texture in texels. Empty glyphs (space) have no box.
    struct Glyph {
        float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
        bool HasBox() const { return X1 > X0 && Y1 > Y0; }
    };

    /// The glyphs of one font at one bucket, as far as they were baked.
    class Face {
    public:
        int Pixels() const { return _pixels; }

    private:
        friend class GlyphAtlas;
        /// The slot of `codepoint` after the drawable-set substitution (see TrueTypeFont::Drawable).
        static size_t Slot(uint32_t codepoint);
        const TrueTypeFont* _font = nullptr;
        int _pixels = 0;
        std::vector<Glyph> _glyphs;   // printable ASCII, then Latin-1 from 160, then the extras
        std::vector<uint8_t> _baked;  // parallel to _glyphs: 1 once baked (or found to have no ink)
    };

    /// Texels to write into the texture: `Width` x `Height` at `X`, `Y` (row 0 at the top).
    struct Patch {
        int X = 0, Y = 0, Width = 0, Height = 0;
        std::vector<uint8_t> Pixels;
    };

    /// The bucket a glyph drawn `pixelSize` pixels tall (em) is baked at.
    static int BucketFor(float pixelSize);

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// The glyphs of `font` for drawing at `pixelSize`; nullptr only without the font.
    const Face* FaceFor(const TrueTypeFont& font, float pixelSize);
    /// `codepoint` of `face` (after the drawable-set substitution), baked now when it is new.
    const Glyph& Find(const Face& face, uint32_t codepoint);

    /// The texel box of an icon's cell (u0, v0 its top-left corner); false for Icon::None.
    static bool IconCell(UI::Icon icon, float& u0, float& v0, float& u1, float& v1);

    /// How tall the texture must be now (a power of two from MinHeight to MaxHeight).
    int Height() const { return _height; }
    /// Rows in use, icons included.
    int UsedRows() const { return _shelfTop; }
    /// What was drawn since the last MarkUploaded, in the order drawn.
    const std::vector<Patch>& Pending() const { return _pending; }
    /// Something was drawn since the last MarkUploaded.
    bool Dirty() const { return !_pending.empty(); }
    /// Drops the uploaded patches and their memory.
    void MarkUploaded();
    size_t FaceCount() const { return _faces.size(); }

private:
    struct Shelf {
        int Y = 0, Height = 0, NextX = 0;
    };
    void Bake(Face& face, size_t slot, uint32_t codepoint);
    /// The top-left corner of a free `width` x `height` box; false when the texture is full.
    bool Place(int width, int height, int& x, int& y);

    int _height = MinHeight;
    std::vector<Shelf> _shelves;
    /// The first row below every shelf.
    int _shelfTop = 0;
    bool _fullReported = false;
    std::vector<Patch> _pending;
    std::vector<std::unique_ptr<Face>> _faces;
    /// Scratch of a bake, kept so that baking allocates only the patch it hands over.
    std::vector<uint8_t> _coverage;
};

}  // namespace Engine
