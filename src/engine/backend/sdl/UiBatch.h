// UiBatch.h -- turns the canvases' draw lists into one list of textured, rounded-shape triangles.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rectangle.h"

namespace Engine {

namespace UI {
class Image;
class Text;
}  // namespace UI

class GlyphAtlas;
class TrueTypeFont;

/// One corner of a UI triangle, in screen pixels (origin bottom-left). Shapes carry the offset of the
/// corner from their rectangle's centre, the rectangle's half size and its corner radius, from which
/// the fragment shader cuts rounded corners with a soft one-pixel edge; glyphs carry a negative radius
/// and sample the atlas instead.
struct UiVertex {
    float X, Y;
    float U, V;
    float ShapeX, ShapeY;
    float HalfWidth, HalfHeight;
    float Radius;
    uint8_t R, G, B, A;
};

/// Builds the vertices of a frame's UI on the CPU. Canvases are taken in the order given, graphics in
/// each canvas's draw order, so the triangles stand in painter's order and one draw call shows them
/// all. Images are rounded rectangles in their colour (sprites have no textures yet), cut to their
/// fill: linear fills shorten the rectangle, radial fills keep the wedge; the rounded outline stays
/// that of the whole image. Texts are laid out with the same font metrics as FontTextMeasurer, aligned
/// in their rectangle, each run in its size, weight and colour. Without a font texts draw nothing.
/// Buffers keep their capacity: a steady UI builds without allocating.
class UiBatch {
public:
    /// Corner radius of image rectangles in reference units (capped at half the shorter side).
    static constexpr float CornerRadius = 12;

    /// The atlas is not owned and must outlive the batch.
    explicit UiBatch(GlyphAtlas& atlas);

    /// Not owned; `regular` null draws no text, `bold` null draws bold runs in the regular font.
    void SetFonts(const TrueTypeFont* regular, const TrueTypeFont* bold);

    void Clear() { _vertices.clear(); }
    /// Appends every drawn graphic of the root canvases, in order.
    void AddCanvases(std::span<UI::Canvas* const> canvases);
    void AddImage(const UI::Image& image, float groupAlpha);
    void AddText(const UI::Text& text, float groupAlpha);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }

private:
    struct Line {
        float Width = 0;  // reference units
        float Size = 0;   // the largest run size on the line
    };
    struct Shape {
        Vector2 Centre;
        Vector2 Half;
        float Radius = 0;
        uint8_t Rgba[4] = {};
    };

    void AddShapeRect(const Shape& shape, const UI::Rectangle& part);
    void AddRadial(const Shape& shape, const UI::Image& image);
    void AddShapeVertex(const Shape& shape, Vector2 point);
    void LayOutLines(const UI::Text& text);

    GlyphAtlas& _atlas;
    const TrueTypeFont* _regular = nullptr;
    const TrueTypeFont* _bold = nullptr;
    std::vector<UiVertex> _vertices;
    std::vector<UI::Canvas::DrawItem> _items;
    std::vector<Line> _lines;
};

}  // namespace Engine
