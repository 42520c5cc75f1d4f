// UiBatch.h -- turns the canvases' draw lists into one list of textured, rounded-shape triangles.
#pragma once

#include <functional>
#include <string>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rectangle.h"

namespace Engine {

namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI

class GlyphAtlas;
class TrueTypeFont;

/// What the fragment shader does with a UI triangle.
enum class UiKind : int {
    Shape = 0,    // a rounded rectangle cut from its signed distance
    Glyph = 1,    // a glyph's distance field from the atlas
    Icon = 2,     // an icon's distance field from the atlas
    Picture = 3,  // a rounded rectangle filled from the picture atlas (a model's thumbnail)
};

/// One corner of a UI triangle, in screen pixels (origin bottom-left). Shapes carry the offset of the
/// corner from their rectangle's centre, the rectangle's half size and its corner radius, from which
/// the fragment shader cuts rounded corners; `Soft` is the width of the edge's blur in pixels (1 for
/// a crisp antialiased edge, more for a drop shadow) and `Grow`, when positive, keeps only a ring of
/// that many pixels inside the edge (a border). Glyphs and icons sample a distance field of the atlas
/// at `U`, `V` in atlas texels: `Radius` is the field's value on the outline, `Soft` turns a field step
/// into screen pixels and `Grow` moves the edge outwards by that many pixels (an outline).
struct UiVertex {
    float X, Y;
    float U, V;
    float ShapeX, ShapeY;
    float HalfWidth, HalfHeight;
    float Radius;
    float Kind;
    float Soft;
    float Grow;
    uint8_t R, G, B, A;
};

/// Builds the vertices of a frame's UI on the CPU. Canvases are taken in the order given, graphics in
/// each canvas's draw order, so the triangles stand in painter's order and one draw call shows them
/// all. An image draws its drop shadow, its rounded body in its colour (shaded top to bottom) cut to
/// its fill, then its border; linear fills shorten the rectangle, radial fills keep the wedge, and the
/// rounded outline stays that of the whole image. Icons and shines are drawn as Image describes. Texts
/// are laid out with the same font metrics as FontTextMeasurer, aligned in their rectangle, each run
/// in its size, weight and colour, over their outline, over their shadow. A graphic under a pressed
/// button sinks with it. Without a font texts draw nothing. Buffers keep their capacity: a steady UI
/// builds without allocating.
class UiBatch {
public:
    /// The horizontal run of a shine band per unit of height (its slant).
    static constexpr float ShineSlant = 0.35f;

    /// The atlas is not owned and must outlive the batch.
    explicit UiBatch(GlyphAtlas& atlas);

    /// Not owned; `regular` null draws no text, `bold` null draws bold runs in the regular font.
    void SetFonts(const TrueTypeFont* regular, const TrueTypeFont* bold);
    /// The cell of a picture by sprite name; false when there is none.
    using PictureLookup = std::function<bool(const std::string&, float&, float&, float&, float&)>;
    /// Images whose sprite `lookup` knows draw their body as that picture, tinted by their colour.
    void SetPictures(PictureLookup lookup) { _pictures = std::move(lookup); }

    void Clear() { _vertices.clear(); }
    /// Appends every drawn graphic of the root canvases, in order.
    void AddCanvases(std::span<UI::Canvas* const> canvases);
    /// `pressed`: the held-down button at or above the graphic, if any.
    void AddImage(const UI::Image& image, float groupAlpha, const UI::Button* pressed = nullptr);
    void AddText(const UI::Text& text, float groupAlpha, const UI::Button* pressed = nullptr);

    const std::vector<UiVertex>& Vertices() const { return _vertices; }

private:
    struct Line {
        float Width = 0;  // reference units
        float Size = 0;   // the largest run size on the line
    };
    /// A rounded rectangle and how to paint it: colours at its top and bottom edges, blended between.
    struct Shape {
        Vector2 Centre;
        Vector2 Half;
        float Radius = 0;
        float Soft = 1;
        float Ring = 0;
        Color Top;
        Color Bottom;
    };
    /// One pass over a text's glyphs: where it sits and how it is painted.
    struct GlyphPass {
        Vector2 Offset;
        float DilatePixels = 0;  // on screen
        const Color* Paint = nullptr;  // null: each run's own colour
    };

    void AddShapeVertex(const Shape& shape, Vector2 point);
    void AddShapeRect(const Shape& shape, const UI::Rectangle& part);
    /// The shape's whole rectangle filled with the picture cell (u0, v0)-(u1, v1), its corners rounded.
    void AddPictureRect(const Shape& shape, const Color& tint, float u0, float v0, float u1, float v1);
    void AddRadial(const Shape& shape, const UI::Image& image);
    void AddIcon(const UI::Image& image, const UI::Rectangle& box, float scale, const Color& fill, float borderAlpha,
                 float shadowAlpha);
    void AddShine(const UI::Image& image, Vector2 sink, float groupAlpha);
    void AddGlyphs(const UI::Text& text, const GlyphPass& pass, float groupAlpha);
    void LayOutLines(const UI::Text& text);

    GlyphAtlas& _atlas;
    const TrueTypeFont* _regular = nullptr;
    const TrueTypeFont* _bold = nullptr;
    std::vector<UiVertex> _vertices;
    std::vector<UI::Canvas::DrawItem> _items;
    PictureLookup _pictures;
    std::vector<Line> _lines;
};

}  // namespace Engine
