// GlyphAtlas.cpp -- baking a font's drawable set into shelves of distance-field patches, and the icon row.
#include "engine/backend/gl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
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

size_t GlyphAtlas::Face::Slot(uint32_t codepoint) {
    if (!TrueTypeFont::Drawable(codepoint)) codepoint = TrueTypeFont::Replacement;
    if (codepoint < 127) return codepoint - 32;
    if (codepoint < 256) return AsciiCount + (codepoint - 160);
    const std::vector<int>& extra = TrueTypeFont::ExtraCodepoints();
    const auto found = std::lower_bound(extra.begin(), extra.end(), static_cast<int>(codepoint));
    return AsciiCount + LatinCount + static_cast<size_t>(found - extra.begin());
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
    if (!font.IsLoaded()) return nullptr;
    const int bucket = BucketFor(pixelSize);
    for (const auto& face : _faces)
        if (face->_font == &font && face->_pixels == bucket) return face.get();
    auto face = std::make_unique<Face>();
    face->_font = &font;
    face->_pixels = bucket;
    const size_t slots = static_cast<size_t>(AsciiCount + LatinCount) + TrueTypeFont::ExtraCodepoints().size();
    face->_glyphs.resize(slots);
    face->_baked.assign(slots, 0);
    _faces.push_back(std::move(face));
    return _faces.back().get();
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(const Face& face, uint32_t codepoint) {
    const size_t slot = Face::Slot(codepoint);
    // Every face is this atlas's own; it hands them out read-only so that only the atlas bakes.
    if (!face._baked[slot]) Bake(const_cast<Face&>(face), slot, codepoint);
    return face._glyphs[slot];
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    if (width > Width) return false;
    // Shelves come in heights of whole steps, so a glyph shares its shelf with glyphs about its height.
    constexpr int Step = 8;
    const int shelfHeight = (height + Step - 1) / Step * Step;
    for (Shelf& shelf : _shelves)
        if (shelf.Height == shelfHeight && shelf.NextX + width <= Width) {
            x = shelf.NextX;
            y = shelf.Y;
            shelf.NextX += width;
            return true;
        }
    if (_shelfTop + shelfHeight > MaxHeight) return false;
    _shelves.push_back({_shelfTop, shelfHeight, width});
    x = 0;
    y = _shelfTop;
    _shelfTop += shelfHeight;
    while (_height < _shelfTop) _height *= 2;
    return true;
}

void GlyphAtlas::Bake(Face& face, size_t slot, uint32_t codepoint) {
    face._baked[slot] = 1;
    int x0 = 0, y0 = 0, width = 0, height = 0;
    face._font->Rasterise(codepoint, static_cast<float>(face._pixels), x0, y0, width, height, _coverage);
    if (width == 0) return;  // a space: no ink, no box
    Patch patch;
    patch.Width = width + 2 * Margin;
    patch.Height = height + 2 * Margin;
    if (!Place(patch.Width, patch.Height, patch.X, patch.Y)) {
        if (!_fullReported)
            Log::Warning("GlyphAtlas: no room left for " + face._font->Path() + " at " + std::to_string(face._pixels) +
                         " pixels; glyphs that find no room are not drawn");
        _fullReported = true;
        return;
    }
    DistanceField(_coverage, width, height, patch.Pixels);
    const float u0 = static_cast<float>(patch.X + Margin), v0 = static_cast<float>(patch.Y + Margin);
    face._glyphs[slot] = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x0 + width),
                          static_cast<float>(y0 + height), u0, v0, u0 + static_cast<float>(width),
                          v0 + static_cast<float>(height)};
    _pending.push_back(std::move(patch));
}

}  // namespace Engine
