// GlyphAtlas.cpp -- baking a font's drawable set into the shared image with stb_truetype's packer.
#include "engine/backend/gl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <stb/stb_truetype.h>
#include <string>

#include "engine/backend/gl/TrueTypeFont.h"
#include "engine/backend/gl/UiIcons.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {

constexpr int AsciiCount = 127 - 32;
constexpr int LatinCount = 256 - 160;
/// The first pixel row of the icon cells; glyphs are packed above it.
constexpr int IconTop = GlyphAtlas::Size - UiIcons::CellPixels;

}  // namespace

const GlyphAtlas::Glyph& GlyphAtlas::Face::Find(uint32_t codepoint) const {
    if (!TrueTypeFont::Drawable(codepoint)) codepoint = TrueTypeFont::Replacement;
    if (codepoint < 127) return _glyphs[codepoint - 32];
    if (codepoint < 256) return _glyphs[AsciiCount + (codepoint - 160)];
    const std::vector<int>& extra = TrueTypeFont::ExtraCodepoints();
    const auto found = std::lower_bound(extra.begin(), extra.end(), static_cast<int>(codepoint));
    return _glyphs[AsciiCount + LatinCount + static_cast<size_t>(found - extra.begin())];
}

int GlyphAtlas::BucketFor(float pixelSize) {
    for (int bucket : Buckets)
        if (static_cast<float>(bucket) >= pixelSize - 0.01f) return bucket;
    return Buckets.back();
}

bool GlyphAtlas::IconCell(UI::Icon icon, float& u0, float& v0, float& u1, float& v1) {
    return UiIcons::Cell(icon, Size, Size, IconTop, u0, v0, u1, v1);
}

GlyphAtlas::GlyphAtlas() : _pixels(static_cast<size_t>(Size) * Size), _packer(std::make_unique<stbtt_pack_context>()) {
    // The packer sees only the rows above the icons (its stride is the image width).
    _packing = stbtt_PackBegin(_packer.get(), _pixels.data(), Size, IconTop, Size, Padding, nullptr) != 0;
    if (!_packing) Log::Error("GlyphAtlas: the glyph packer could not start; no text will be drawn");
    UiIcons::Rasterise(_pixels.data(), Size, Size, IconTop);
    _dirty = true;
}

GlyphAtlas::~GlyphAtlas() {
    if (_packing) stbtt_PackEnd(_packer.get());
}

const GlyphAtlas::Face* GlyphAtlas::FaceFor(const TrueTypeFont& font, float pixelSize) {
    const int bucket = BucketFor(pixelSize);
    const Face* nearest = nullptr;
    for (const auto& face : _faces) {
        if (face->_font != &font) continue;
        if (face->_pixels == bucket) return face.get();
        if (!nearest || std::abs(face->_pixels - bucket) < std::abs(nearest->_pixels - bucket)) nearest = face.get();
    }
    const bool failedBefore = std::find(_failed.begin(), _failed.end(), std::pair{&font, bucket}) != _failed.end();
    if (!failedBefore)
        if (const Face* baked = Bake(font, bucket)) return baked;
    return nearest;
}

const GlyphAtlas::Face* GlyphAtlas::Bake(const TrueTypeFont& font, int bucket) {
    if (!_packing || !font.IsLoaded()) return nullptr;
    const std::vector<int>& extra = TrueTypeFont::ExtraCodepoints();
    std::vector<stbtt_packedchar> packed(static_cast<size_t>(AsciiCount + LatinCount) + extra.size());
    stbtt_pack_range ranges[3] = {};
    const float emSize = STBTT_POINT_SIZE(static_cast<float>(bucket));
    ranges[0] = {emSize, 32, nullptr, AsciiCount, packed.data(), 0, 0};
    ranges[1] = {emSize, 160, nullptr, LatinCount, packed.data() + AsciiCount, 0, 0};
    ranges[2] = {emSize, 0, const_cast<int*>(extra.data()), static_cast<int>(extra.size()),
                 packed.data() + AsciiCount + LatinCount, 0, 0};
    if (!stbtt_PackFontRanges(_packer.get(), font.Data(), 0, ranges, 3)) {
        _failed.emplace_back(&font, bucket);
        if (!_fullReported)
            Log::Warning("GlyphAtlas: no room left for " + font.Path() + " at " + std::to_string(bucket) +
                         " pixels; text of that size is drawn from the nearest size baked");
        _fullReported = true;
        // What did fit was drawn into the image all the same.
        _dirty = true;
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->_font = &font;
    face->_pixels = bucket;
    face->_glyphs.reserve(packed.size());
    constexpr float Texel = 1.0f / Size;
    for (const stbtt_packedchar& c : packed)
        face->_glyphs.push_back({c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 * Texel, c.y0 * Texel, c.x1 * Texel, c.y1 * Texel});
    _faces.push_back(std::move(face));
    _dirty = true;
    return _faces.back().get();
}

}  // namespace Engine
