// TrueTypeFont.cpp -- loading a font file and reading its metrics through stb_truetype.
#include "engine/backend/gl/TrueTypeFont.h"

#include <algorithm>
#include <fstream>
#include <stb/stb_truetype.h>

namespace Engine {

// Reads a font file whole into memory, has stb_truetype parse it there, and caches the advances of
// the drawable set, so measuring text needs no further glyph lookups. Width decodes UTF-8 one code
// point at a time, sums cached advances in font units and scales the sum once. Rasterise goes back
// to the parsed font for one glyph's coverage. Both replace undrawable code points by the same
// Drawable test, which keeps measured and drawn text in step.
TrueTypeFont::TrueTypeFont() : _info(std::make_unique<stbtt_fontinfo>()) {}
TrueTypeFont::~TrueTypeFont() = default;

bool TrueTypeFont::Load(const std::string& path, std::string& error) {
    // Set again only at the very end, so every early return leaves the font reported as not
    // loaded.
    _loaded = false;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    if (size < 0) {
        error = "cannot read the font file " + path;
        return false;
    }
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay in
    // place while _info is in use.
    _data.resize(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(_data.data()), size)) {
        error = "cannot read the font file " + path;
        return false;
    }
    // An empty file gets -1 here and fails below without stb_truetype reading any data.
    const int offset = _data.empty() ? -1 : stbtt_GetFontOffsetForIndex(_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(_info.get(), _data.data(), offset)) {
        error = path + " is not a TrueType font";
        _data.clear();
        return false;
    }
    _path = path;
    // The scale for an em of one pixel: with 2048 units per em it is 1/2048, so an advance of 1024
    // units at size 16 gives 8 pixels.
    _unitsToEm = stbtt_ScaleForMappingEmToPixels(_info.get(), 1.0f);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(_info.get(), &ascent, &descent, &lineGap);
    _ascent = static_cast<float>(ascent);
    _descent = static_cast<float>(descent);
    _lineGap = static_cast<float>(lineGap);

    auto advanceOf = [this](int codepoint) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(_info.get(), codepoint, &advance, &bearing);
        return static_cast<float>(advance);
    };
    for (int c = 0; c < 256; ++c) _latinAdvances[static_cast<size_t>(c)] = Drawable(static_cast<uint32_t>(c)) ? advanceOf(c) : 0;
    _extraAdvances.clear();
    for (int c : ExtraCodepoints()) _extraAdvances.push_back(advanceOf(c));
    _loaded = true;
    return true;
}

bool TrueTypeFont::Drawable(uint32_t codepoint) {
    if (codepoint >= 32 && codepoint < 127) return true;
    if (codepoint >= 160 && codepoint < 256) return true;
    const std::vector<int>& extra = ExtraCodepoints();
    return std::binary_search(extra.begin(), extra.end(), static_cast<int>(codepoint));
}

// Must stay ascending for the binary searches. A position in this list is also the index into
// _extraAdvances and sets the glyph's slot in the atlas.
const std::vector<int>& TrueTypeFont::ExtraCodepoints() {
    // Typographic quotes and dashes, the ellipsis, bullets, currency, arrows, stars, hearts, ticks and
    // play triangles: what shop and result screens use beside plain Latin text.
    static const std::vector<int> extra = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                           0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x25B6, 0x25C0, 0x2605,
                                           0x2606, 0x2665, 0x2713, 0x2715};
    return extra;
}

// Needs `at` inside `text`. At least the lead byte is consumed, so loops like Width's come to an
// end.
uint32_t TrueTypeFont::NextCodepoint(std::string_view text, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    int length = 0;
    uint32_t codepoint = 0;
    if ((lead & 0xE0) == 0xC0) length = 1, codepoint = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) length = 2, codepoint = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) length = 3, codepoint = lead & 0x07;
    else return Replacement;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    for (int i = 0; i < length; ++i) {
        // The byte that breaks a sequence is not consumed but decoded next: C3 41 gives '?' and
        // then 'A'.
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return Replacement;
        codepoint = codepoint << 6 | (byte(at++) & 0x3F);
    }
    return codepoint;
}

float TrueTypeFont::AdvanceUnits(uint32_t codepoint) const {
    if (!Drawable(codepoint)) codepoint = Replacement;
    if (codepoint < 256) return _latinAdvances[codepoint];
    const std::vector<int>& extra = ExtraCodepoints();
    // Finds an exact match, since the substitution above let only drawable code points through.
    const auto found = std::lower_bound(extra.begin(), extra.end(), static_cast<int>(codepoint));
    return _extraAdvances[static_cast<size_t>(found - extra.begin())];
}

float TrueTypeFont::Width(std::string_view utf8, float fontSize) const {
    float units = 0;
    for (size_t at = 0; at < utf8.size();) {
        const uint32_t codepoint = NextCodepoint(utf8, at);
        if (codepoint != '\n') units += AdvanceUnits(codepoint);
    }
    return units * EmScale(fontSize);
}

void TrueTypeFont::Rasterise(uint32_t codepoint, float pixels, int& x0, int& y0, int& width, int& height,
                             std::vector<uint8_t>& coverage) const {
    x0 = y0 = width = height = 0;
    coverage.clear();
    if (!_loaded) return;
    if (!Drawable(codepoint)) codepoint = Replacement;
    const float scale = stbtt_ScaleForMappingEmToPixels(_info.get(), pixels);
    const int glyph = stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codepoint));
    int x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(_info.get(), glyph, scale, scale, &x0, &y0, &x1, &y1);
    width = std::max(0, x1 - x0);
    height = std::max(0, y1 - y0);
    // Both sides become zero together, so GlyphAtlas::Bake can test the width alone.
    if (width == 0 || height == 0) {
        width = height = 0;
        return;
    }
    coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // The row stride equals the width, so rows are packed without padding, as DistanceField
    // indexes them.
    stbtt_MakeGlyphBitmap(_info.get(), coverage.data(), width, height, width, scale, scale, glyph);
}

}  // namespace Engine
