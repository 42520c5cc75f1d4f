// GlyphAtlas.cpp -- baking a font's drawable set into shelves of distance-field patches, and the icon row.
#include "engine/backend/gl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/backend/gl/TrueTypeFont.h"
#include "engine/backend/gl/UiIcons.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {

constexpr int AsciiCount = 127 - 32;
constexpr int LatinCount = 256 - 160;
/// How far from an edge texel the field is worked out (beyond it the field is at its end anyway).
constexpr int Reach = GlyphAtlas::Margin + 1;
constexpr float Inside = -1.5f, Outside = 6.5f;
static_assert(GlyphAtlas::EdgeValue * GlyphAtlas::FieldSpan == Outside && Outside - Inside == GlyphAtlas::FieldSpan);

/// The field of one glyph's `width` x `height` coverage, with Margin texels of it on every side.
/// Texels the outline crosses (partly covered ones, and the two sides of a hard step) are placed from
/// their own coverage, at 0.5 - coverage texels from the outline, so the field gives the rasterizer's
/// anti-aliasing back; every other texel takes its distance from the nearest of those.
void DistanceField(const std::vector<uint8_t>& coverage, int width, int height, std::vector<uint8_t>& field) {
    const int fieldWidth = width + 2 * GlyphAtlas::Margin, fieldHeight = height + 2 * GlyphAtlas::Margin;
    auto covered = [&](int x, int y) -> int {
        x -= GlyphAtlas::Margin;
        y -= GlyphAtlas::Margin;
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    };
    const size_t count = static_cast<size_t>(fieldWidth) * static_cast<size_t>(fieldHeight);
    std::vector<float> distance(count);
    std::vector<uint8_t> isEdge(count, 0);
    for (int y = 0; y < fieldHeight; ++y)
        for (int x = 0; x < fieldWidth; ++x) {
            const int c = covered(x, y);
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(fieldWidth) + static_cast<size_t>(x);
            float value = c == 0 ? Outside : Inside;
            bool edge = c > 0 && c < 255;
            if (c == 0 || c == 255) {
                const int other = 255 - c;
                const bool step = covered(x - 1, y) == other || covered(x + 1, y) == other || covered(x, y - 1) == other ||
                                  covered(x, y + 1) == other;
                if (step) {
                    edge = true;
                    value = c == 0 ? 0.5f : -0.5f;
                }
            } else {
                value = 0.5f - static_cast<float>(c) / 255.0f;
            }
            distance[at] = value;
            isEdge[at] = edge ? 1 : 0;
        }
    // Each edge texel offers every texel near it its own distance plus the way between them.
    std::vector<float> result = distance;
    for (int y = 0; y < fieldHeight; ++y)
        for (int x = 0; x < fieldWidth; ++x) {
            const size_t from = static_cast<size_t>(y) * static_cast<size_t>(fieldWidth) + static_cast<size_t>(x);
            if (!isEdge[from]) continue;
            const float own = distance[from];
            for (int dy = std::max(-Reach, -y); dy <= std::min(Reach, fieldHeight - 1 - y); ++dy)
                for (int dx = std::max(-Reach, -x); dx <= std::min(Reach, fieldWidth - 1 - x); ++dx) {
                    const size_t to = from + static_cast<size_t>(dy * fieldWidth + dx);
                    if (isEdge[to]) continue;
                    const float way = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    if (distance[to] > 0) result[to] = std::min(result[to], own + way);
                    else result[to] = std::max(result[to], own - way);
                }
        }
    field.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const float value = GlyphAtlas::EdgeValue - std::clamp(result[i], Inside, Outside) / GlyphAtlas::FieldSpan;
        field[i] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    }
}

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
    // A texture of one texel square gives the cell's box in texels.
    return UiIcons::Cell(icon, 1, 1, 0, u0, v0, u1, v1);
}

GlyphAtlas::GlyphAtlas() {
    Patch icons;
    icons.Width = UiIcons::Count * UiIcons::CellPixels;
    icons.Height = UiIcons::CellPixels;
    icons.Pixels.assign(static_cast<size_t>(icons.Width) * static_cast<size_t>(icons.Height), 0);
    UiIcons::Rasterise(icons.Pixels.data(), icons.Width, icons.Height, 0);
    _pending.push_back(std::move(icons));
    _shelfTop = UiIcons::CellPixels;
}

GlyphAtlas::~GlyphAtlas() = default;

void GlyphAtlas::MarkUploaded() { std::vector<Patch>().swap(_pending); }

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
    if (!font.IsLoaded()) return nullptr;
    struct Raster {
        int X0 = 0, Y0 = 0, Width = 0, Height = 0;
        std::vector<uint8_t> Coverage;
    };
    std::vector<uint32_t> codepoints;
    const std::vector<int>& extra = TrueTypeFont::ExtraCodepoints();
    codepoints.reserve(static_cast<size_t>(AsciiCount + LatinCount) + extra.size());
    for (uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) codepoints.push_back(c);
    for (int c : extra) codepoints.push_back(static_cast<uint32_t>(c));
    std::vector<Raster> rasters(codepoints.size());
    for (size_t i = 0; i < codepoints.size(); ++i) {
        Raster& r = rasters[i];
        font.Rasterise(codepoints[i], static_cast<float>(bucket), r.X0, r.Y0, r.Width, r.Height, r.Coverage);
    }

    // Tallest first, left to right along shelves as tall as their first glyph: little room is lost.
    std::vector<size_t> order(rasters.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rasters[a].Height > rasters[b].Height; });
    const int shelfY = _shelfY, shelfHeight = _shelfHeight, shelfX = _shelfX, shelfTop = _shelfTop;
    std::vector<std::pair<int, int>> placed(rasters.size(), {-1, -1});
    for (size_t i : order) {
        const Raster& r = rasters[i];
        if (r.Width == 0) continue;
        const int w = r.Width + 2 * Margin, h = r.Height + 2 * Margin;
        if (_shelfX + w > Width || h > _shelfHeight) {
            _shelfY = _shelfTop;
            _shelfHeight = h;
            _shelfX = 0;
            _shelfTop += h;
        }
        if (_shelfTop > MaxHeight || w > Width) {
            _shelfY = shelfY, _shelfHeight = shelfHeight, _shelfX = shelfX, _shelfTop = shelfTop;
            _failed.emplace_back(&font, bucket);
            if (!_fullReported)
                Log::Warning("GlyphAtlas: no room left for " + font.Path() + " at " + std::to_string(bucket) +
                             " pixels; text of that size is drawn from the nearest size baked");
            _fullReported = true;
            return nullptr;
        }
        placed[i] = {_shelfX, _shelfY};
        _shelfX += w;
    }
    while (_height < _shelfTop) _height *= 2;

    auto face = std::make_unique<Face>();
    face->_font = &font;
    face->_pixels = bucket;
    face->_glyphs.resize(rasters.size());
    for (size_t i = 0; i < rasters.size(); ++i) {
        const Raster& r = rasters[i];
        if (r.Width == 0) continue;
        const auto [x, y] = placed[i];
        Patch patch;
        patch.X = x;
        patch.Y = y;
        patch.Width = r.Width + 2 * Margin;
        patch.Height = r.Height + 2 * Margin;
        DistanceField(r.Coverage, r.Width, r.Height, patch.Pixels);
        const float u0 = static_cast<float>(x + Margin), v0 = static_cast<float>(y + Margin);
        face->_glyphs[i] = {static_cast<float>(r.X0), static_cast<float>(r.Y0), static_cast<float>(r.X0 + r.Width),
                            static_cast<float>(r.Y0 + r.Height), u0, v0, u0 + static_cast<float>(r.Width),
                            v0 + static_cast<float>(r.Height)};
        _pending.push_back(std::move(patch));
    }
    _faces.push_back(std::move(face));
    return _faces.back().get();
}

}  // namespace Engine
