// UiBatch.cpp -- shadows, rectangles, fill cuts, radial wedges, borders, icons, shines and text into UI vertices.
#include "engine/backend/gl/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/backend/gl/GlyphAtlas.h"
#include "engine/backend/gl/TrueTypeFont.h"
#include "engine/backend/gl/UiIcons.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// Walks canvas graphics and appends triangles to `_vertices`, where the order of appending is the
// order of painting. AddCanvases sends images to AddImage, which hands shines and icons to their
// own builders and builds the rest from a Shape, and sends texts to AddText. Each Shape vertex
// carries the whole rounded rectangle, so a body can be cut to any polygon while the shader still
// rounds the original corners. Texts are measured into `_lines` first, then AddGlyphs walks the
// same runs once per pass. `_items` and `_lines` are scratch buffers reused between calls;
// `_vertices` grows until Clear, and texts need SetFonts beforehand.
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
/// Below this a graphic is invisible (less than a step of an 8-bit channel).
constexpr float InvisibleAlpha = 0.5f / 255.0f;

uint8_t Channel(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

/// How far `shade` 1 lightens the top and darkens the bottom of a shape.
constexpr float ShadeStrength = 0.3f;

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// Scales towards black, while Lighter moves towards white by the same share: with amount 0.3 a
// channel of 0.5 becomes 0.35 here and 0.65 there. Alpha is kept.
Color Darker(Color color, float amount) {
    return {color.r * (1 - amount), color.g * (1 - amount), color.b * (1 - amount), color.a};
}

Color Lighter(Color color, float amount) {
    return {color.r + (1 - color.r) * amount, color.g + (1 - color.g) * amount, color.b + (1 - color.b) * amount, color.a};
}

UI::Rectangle Moved(UI::Rectangle box, Vector2 by) {
    box.x += by.x;
    box.y += by.y;
    return box;
}

UI::Rectangle Grown(UI::Rectangle box, float by) { return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by}; }

/// One side of a clip rectangle: keeps the points with Inside(p) >= 0.
struct ClipEdge {
    int Axis;      // 0 x, 1 y
    float Limit;
    float Sign;    // +1 keeps values above Limit, -1 below
    // Signed distance to the limit, positive on the kept side: with Limit 100 and Sign -1, x = 90
    // gives 10 and x = 130 gives -30.
    float Inside(Vector2 p) const { return ((Axis ? p.y : p.x) - Limit) * Sign; }
};

/// Cuts the convex polygon `points` (count in `count`, room for 12) to the side of `edge`.
void ClipPolygon(Vector2* points, int& count, const ClipEdge& edge) {
    // A cut adds at most one corner to a convex polygon, so a quad cut by four edges has at most
    // 8. The result is built aside because the last step still reads points[0].
    Vector2 kept[12];
    int keptCount = 0;
    for (int i = 0; i < count; ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % count];
        const float da = edge.Inside(a), db = edge.Inside(b);
        if (da >= 0 && keptCount < 12) kept[keptCount++] = a;
        // The side a-b crosses the limit. The signs differ, so da - db cannot be zero; da = 10 and
        // db = -30 give t = 0.25, a quarter of the way from a to b. A corner exactly on the limit
        // may be stored twice, which only yields an empty triangle.
        if ((da >= 0) != (db >= 0) && keptCount < 12) {
            const float t = da / (da - db);
            kept[keptCount++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    count = keptCount;
    std::copy(kept, kept + keptCount, points);
}

/// Where a ray from the centre at `angle` leaves a box of half size `half`.
Vector2 BoxEdge(Vector2 half, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // The ray leaves through whichever side it reaches first. A direction almost parallel to an
    // axis never reaches that pair of sides, so infinity lets the other one win. For half size 40
    // x 20 at 45 degrees, tx is about 56.6 and ty about 28.3, giving the point (20, 20).
    const float tx = std::fabs(c) > 1e-6f ? half.x / std::fabs(c) : INFINITY;
    const float ty = std::fabs(s) > 1e-6f ? half.y / std::fabs(s) : INFINITY;
    const float t = std::min(tx, ty);
    return {c * t, s * t};
}

/// The angle a Radial360 fill starts from: origin 0 bottom, 1 right, 2 top, 3 left.
float RadialStart(int origin) {
    constexpr float Starts[4] = {-0.5f * std::numbers::pi_v<float>, 0.0f, 0.5f * std::numbers::pi_v<float>,
                                 std::numbers::pi_v<float>};
    // Angles run counterclockwise with y up, and an origin out of range takes the nearest valid
    // entry.
    return Starts[std::clamp(origin, 0, 3)];
}

}  // namespace

UiBatch::UiBatch(GlyphAtlas& atlas) : _atlas(atlas) {
    // Room for 512 quads of two triangles each; larger interfaces make the vector grow once and
    // keep that size.
    _vertices.reserve(6 * 512);
    _items.reserve(256);
    _lines.reserve(16);
}

void UiBatch::SetFonts(const TrueTypeFont* regular, const TrueTypeFont* bold) {
    _regular = regular;
    // `_bold` is set whenever `_regular` is, so the text code tests only `_regular` before using
    // either.
    _bold = regular && bold ? bold : regular;
}

void UiBatch::AddCanvases(std::span<UI::Canvas* const> canvases) {
    for (const UI::Canvas* canvas : canvases) {
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;
        // The list is shared by the canvases and drawn in full after each call, so CollectGraphics
        // must replace what the previous canvas left in it. Drawing before the next canvas is
        // collected keeps later canvases on top.
        canvas->CollectGraphics(_items);
        for (const UI::Canvas::DrawItem& item : _items) {
            // Graphics that are neither images nor texts are passed over.
            if (const auto* image = dynamic_cast<const UI::Image*>(item.Item))
                AddImage(*image, item.GroupAlpha, item.Pressed);
            else if (const auto* text = dynamic_cast<const UI::Text*>(item.Item))
                AddText(*text, item.GroupAlpha, item.Pressed);
        }
    }
}

// --- images ---------------------------------------------------------------------------------------

void UiBatch::AddShapeVertex(const Shape& shape, Vector2 point) {
    // The shade runs over the shape's own height, whatever part of it is drawn.
    const float t = shape.Half.y > 0 ? (point.y - (shape.Centre.y - shape.Half.y)) / (2 * shape.Half.y) : 0;
    // t is 0 at the bottom edge and 1 at the top: with centre 100 and half height 20, a point at y
    // = 90 gives 0.25. Shadow quads reach outside that range, but their two colours are equal.
    const Color color = Color::Lerp(shape.Bottom, shape.Top, t);
    // The offset from the centre is interpolated over the triangle, so each fragment knows its own
    // place in the rounded rectangle. U and V stay 0 because a shape samples no atlas.
    _vertices.push_back({point.x, point.y, 0, 0, point.x - shape.Centre.x, point.y - shape.Centre.y, shape.Half.x,
                         shape.Half.y, shape.Radius, static_cast<float>(UiKind::Shape), shape.Soft, shape.Ring,
                         Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)});
}

void UiBatch::AddPictureRect(const Shape& shape, const Color& tint, float u0, float v0, float u1, float v1) {
    const float left = shape.Centre.x - shape.Half.x, right = shape.Centre.x + shape.Half.x;
    const float bottom = shape.Centre.y - shape.Half.y, top = shape.Centre.y + shape.Half.y;
    // v0 belongs to the bottom edge here, the reverse of icons and glyphs, so the picture lookup
    // must return its cell that way round.
    const struct {
        float X, Y, U, V;
    } corners[6] = {{left, bottom, u0, v0}, {right, bottom, u1, v0}, {right, top, u1, v1},
                    {left, bottom, u0, v0}, {right, top, u1, v1},    {left, top, u0, v1}};
    for (const auto& c : corners)
        _vertices.push_back({c.X, c.Y, c.U, c.V, c.X - shape.Centre.x, c.Y - shape.Centre.y, shape.Half.x, shape.Half.y,
                             shape.Radius, static_cast<float>(UiKind::Picture), 1, 0, Channel(tint.r), Channel(tint.g),
                             Channel(tint.b), Channel(tint.a)});
}

// `part` may be smaller than the shape (a linear fill) or larger (a shadow's blur). Only the
// covered area changes; the outline stays that of `shape`. An empty part adds nothing.
void UiBatch::AddShapeRect(const Shape& shape, const UI::Rectangle& part) {
    if (part.width <= 0 || part.height <= 0) return;
    const Vector2 a{part.XMin(), part.YMin()}, b{part.XMax(), part.YMin()};
    const Vector2 c{part.XMax(), part.YMax()}, d{part.XMin(), part.YMax()};
    for (const Vector2& corner : {a, b, c, a, c, d}) AddShapeVertex(shape, corner);
}

void UiBatch::AddRadial(const Shape& shape, const UI::Image& image) {
    // The wedge is a fan from the centre through the points where its two edges and the box corners
    // inside it meet the box: between two such points the outline is one straight side.
    const float direction = image.FillClockwise() ? -1.0f : 1.0f;
    const float start = RadialStart(image.FillOrigin());
    const float sweep = TwoPi * image.FillAmount();
    // Room for the start, up to four box corners and the end of the sweep.
    float offsets[6];
    int count = 0;
    offsets[count++] = 0;
    for (const Vector2 corner : {Vector2{1, 1}, Vector2{-1, 1}, Vector2{-1, -1}, Vector2{1, -1}}) {
        // Measures the corner's angle from the start in the direction of the fill, then wraps it
        // into one turn. For a square filled clockwise from the bottom by half, the offsets are
        // 225, 135, 45 and 315 degrees; only 135 and 45 lie inside the 180 degree sweep.
        float offset = (std::atan2(corner.y * shape.Half.y, corner.x * shape.Half.x) - start) * direction;
        offset = std::fmod(offset, TwoPi);
        if (offset < 0) offset += TwoPi;
        // The strict comparisons drop a corner that coincides with either edge of the wedge, which
        // would only add an empty triangle.
        if (offset > 0 && offset < sweep) offsets[count++] = offset;
    }
    offsets[count++] = sweep;
    // At most four corners to order: a plain insertion sort (std::sort trips a false bounds warning here).
    for (int i = 2; i < count - 1; ++i)
        for (int j = i; j > 1 && offsets[j] < offsets[j - 1]; --j) std::swap(offsets[j], offsets[j - 1]);
    for (int i = 0; i + 1 < count; ++i) {
        AddShapeVertex(shape, shape.Centre);
        AddShapeVertex(shape, shape.Centre + BoxEdge(shape.Half, start + direction * offsets[i]));
        AddShapeVertex(shape, shape.Centre + BoxEdge(shape.Half, start + direction * offsets[i + 1]));
    }
}

void UiBatch::AddImage(const UI::Image& image, float groupAlpha, const UI::Button* pressed) {
    const UI::RectTransform* rect = image.GetRectTransform();
    if (!rect) return;
    const float scale = rect->ScreenScale().y;
    // Screen y points up, so a pressed graphic sinks by a negative offset.
    const Vector2 sink{0, pressed ? -pressed->PressedOffset() * scale : 0.0f};
    // Shines leave before the size and visibility tests below because AddShine makes its own,
    // against the parent's rectangle as well.
    if (image.Shine()) {
        AddShine(image, sink, groupAlpha);
        return;
    }
    const UI::Rectangle resting = image.DrawRect();
    Color color = image.GetColor();
    // The colour's alpha is the fill's own: a clear image still shows its border and shadow (a hollow
    // button). Canvas groups fade all three.
    const float alpha = color.a * groupAlpha;
    const float borderAlpha = image.BorderWidth() > 0 ? image.BorderColor().a * groupAlpha : 0;
    const float shadowAlpha = image.ShadowColor().a * groupAlpha;
    if (resting.width <= 0 || resting.height <= 0) return;
    // The three alphas are tested together since any one of them alone is enough to draw
    // something.
    if (alpha < InvisibleAlpha && borderAlpha < InvisibleAlpha && shadowAlpha < InvisibleAlpha) return;
    // Only the image on the button's own node darkens; graphics below it in the tree just sink.
    if (pressed && &pressed->GetNode() == &image.GetNode()) color = Darker(color, pressed->PressedDarken());
    const UI::Rectangle box = Moved(resting, sink);

    if (image.GetIcon() != UI::Icon::None) {
        AddIcon(image, box, scale, WithAlpha(color, alpha), borderAlpha, shadowAlpha);
        return;
    }

    // Held to half the shorter side, where the ends become semicircles: a 100 x 40 box with radius
    // 30 uses 20.
    const float radius = std::min(image.CornerRadius() * scale, 0.5f * std::min(box.width, box.height));
    // The shadow stays where the resting image casts it: a pressed button sits down onto it.
    const Color shadow = image.ShadowColor();
    if (shadowAlpha >= InvisibleAlpha) {
        Shape cast;
        cast.Centre = resting.Center() + image.ShadowOffset() * scale;
        cast.Half = {resting.width * 0.5f, resting.height * 0.5f};
        cast.Radius = radius;
        // At least one pixel, so that a shadow without softness still has an antialiased edge.
        cast.Soft = std::max(1.0f, image.ShadowSoftness() * scale);
        cast.Top = cast.Bottom = WithAlpha(shadow, shadowAlpha);
        // Half of the blur falls outside the edge, with a pixel to spare: a softness of 8 widens
        // the quad by 5 on each side.
        const UI::Rectangle reach = Grown({cast.Centre.x - cast.Half.x, cast.Centre.y - cast.Half.y, resting.width,
                                           resting.height},
                                          cast.Soft * 0.5f + 1);
        AddShapeRect(cast, reach);
    }

    Shape shape;
    shape.Half = {box.width * 0.5f, box.height * 0.5f};
    shape.Centre = box.Center();
    shape.Radius = radius;
    const float shade = image.Shade() * ShadeStrength;
    shape.Top = WithAlpha(Lighter(color, shade), alpha);
    shape.Bottom = WithAlpha(Darker(color, shade), alpha);

    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // A known sprite replaces the body entirely: it ignores the shade and the fill amount. An
    // unknown one falls through to the plain shape.
    if (alpha >= InvisibleAlpha && _pictures && !image.Sprite().empty() && _pictures(image.Sprite(), u0, v0, u1, v1)) {
        AddPictureRect(shape, WithAlpha(color, alpha), u0, v0, u1, v1);
    } else if (const bool radial =
                   image.Type() == UI::ImageType::Filled && image.GetFillMethod() == UI::FillMethod::Radial360;
               alpha >= InvisibleAlpha && !(radial && image.FillAmount() <= 0)) {
        // A partial radial fill needs the wedge; a full one is drawn as a rectangle, and an empty
        // one was already excluded by the condition above.
        if (radial && image.FillAmount() < 1) AddRadial(shape, image);
        else AddShapeRect(shape, Moved(image.FilledRect(), sink));
    }

    const Color border = image.BorderColor();
    if (borderAlpha >= InvisibleAlpha) {
        // The copy keeps the body's outline and radius, and the ring covers the whole box, so the
        // border stays complete around a partly filled body.
        Shape ring = shape;
        ring.Ring = image.BorderWidth() * scale;
        ring.Top = ring.Bottom = WithAlpha(border, borderAlpha);
        AddShapeRect(ring, box);
    }
}

void UiBatch::AddIcon(const UI::Image& image, const UI::Rectangle& box, float scale, const Color& fill, float borderAlpha,
                      float shadowAlpha) {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (!GlyphAtlas::IconCell(image.GetIcon(), u0, v0, u1, v1)) return;
    // The icon's square, placed in the rectangle the way the pivot divides it.
    const float side = std::min(box.width, box.height);
    const Vector2 pivot = image.GetRectTransform()->Pivot();
    // In a 100 x 40 box the square has side 40; pivot x 0 puts it at the left, 0.5 starts it 30 in
    // and 1 puts it at the right.
    const Vector2 centre{box.x + (box.width - side) * pivot.x + side * 0.5f, box.y + (box.height - side) * pivot.y + side * 0.5f};
    // The atlas cell spans Extent icon squares, so the quad grows by the same factor and the icon
    // itself fills `side`.
    const float half = side * 0.5f * UiIcons::Extent;
    const float pixelsPerCell = 2 * half / UiIcons::CellPixels;
    // Rasterise spreads the stored range 0..1 over 2 * Spread cell pixels; this converts that full
    // range to screen pixels.
    const float fieldToPixels = 2 * UiIcons::Spread * pixelsPerCell;
    // Beyond Spread the stored distance is clamped, so an outline stops one cell pixel short of it
    // and keeps room for its soft edge.
    const float maxGrow = (UiIcons::Spread - 1) * pixelsPerCell;
    const float outline = std::min(image.BorderWidth() * scale, maxGrow);

    auto quad = [&](Vector2 at, float grow, const Color& color) {
        if (color.a < InvisibleAlpha) return;
        const uint8_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b), a = Channel(color.a);
        constexpr float Kind = static_cast<float>(UiKind::Icon);
        // 0.5 is the value Rasterise stores at distance zero, the icon's outline. v1 sits at the
        // bottom because the cell's first row holds the icon's top.
        const UiVertex corners[4] = {
            {at.x - half, at.y - half, u0, v1, 0, 0, 0, 0, 0.5f, Kind, fieldToPixels, grow, r, g, b, a},
            {at.x + half, at.y - half, u1, v1, 0, 0, 0, 0, 0.5f, Kind, fieldToPixels, grow, r, g, b, a},
            {at.x + half, at.y + half, u1, v0, 0, 0, 0, 0, 0.5f, Kind, fieldToPixels, grow, r, g, b, a},
            {at.x - half, at.y + half, u0, v0, 0, 0, 0, 0, 0.5f, Kind, fieldToPixels, grow, r, g, b, a},
        };
        for (int index : {0, 1, 2, 0, 2, 3}) _vertices.push_back(corners[index]);
    };
    // Shadow, outline and fill are stacked in this order. The shadow is widened like the outline,
    // and, unlike a rectangle's shadow, it sinks with a pressed icon because `centre` comes from
    // the moved box.
    quad(centre + image.ShadowOffset() * scale, outline, WithAlpha(image.ShadowColor(), shadowAlpha));
    if (outline > 0) quad(centre, outline, WithAlpha(image.BorderColor(), borderAlpha));
    quad(centre, 0, fill);
}

void UiBatch::AddShine(const UI::Image& image, Vector2 sink, float groupAlpha) {
    // The band is cut to the parent image's rectangle here and to its rounded corners by the shader.
    const Node* parentNode = image.GetNode().Parent();
    const UI::Image* parent = parentNode ? parentNode->GetComponent<UI::Image>() : nullptr;
    const UI::RectTransform* parentRect = parent ? parent->GetRectTransform() : nullptr;
    // A shine needs an enabled image on the parent node to be cut to; without one nothing is
    // drawn.
    if (!parentRect || !parent->Enabled()) return;
    const Color color = image.GetColor();
    const float alpha = color.a * groupAlpha;
    const UI::Rectangle band = Moved(image.DrawRect(), sink);
    const UI::Rectangle host = Moved(parent->DrawRect(), sink);
    // The band's height is not tested because only its centre x and width are used; it always
    // spans the host's height.
    if (alpha < InvisibleAlpha || band.width <= 0 || host.width <= 0 || host.height <= 0) return;

    Shape shape;
    shape.Centre = host.Center();
    shape.Half = {host.width * 0.5f, host.height * 0.5f};
    shape.Radius = std::min(parent->CornerRadius() * parentRect->ScreenScale().y, std::min(shape.Half.x, shape.Half.y));
    const float halfWidth = band.width * 0.5f;
    const float middle = band.Center().x;
    const float bottom = host.YMin(), top = host.YMax();
    // The band leans right around the host's centre: for a host 100 high, the middle line shifts
    // by -17.5 at the bottom and +17.5 at the top.
    const float slantBottom = ShineSlant * (bottom - shape.Centre.y), slantTop = ShineSlant * (top - shape.Centre.y);
    const ClipEdge edges[4] = {{0, host.XMin(), 1}, {0, host.XMax(), -1}, {1, host.YMin(), 1}, {1, host.YMax(), -1}};

    // Two halves, each fading from the bright middle line to nothing at its outer side: the colour is
    // linear across each, so the cut polygon's corners carry it exactly.
    for (const float side : {-1.0f, 1.0f}) {
        Vector2 points[12] = {{middle + slantBottom, bottom}, {middle + side * halfWidth + slantBottom, bottom},
                              {middle + side * halfWidth + slantTop, top}, {middle + slantTop, top}};
        int count = 4;
        for (const ClipEdge& edge : edges) ClipPolygon(points, count, edge);
        // The cut polygon is convex, so a fan from its first corner covers it. A band wholly
        // outside the host leaves no points and the loop does not run.
        for (int i = 1; i + 1 < count; ++i)
            for (const Vector2& p : {points[0], points[i], points[i + 1]}) {
                // 0 on the slanted middle line and 1 at the outer side: 5 pixels away with a half
                // width of 20 gives 0.25, so three quarters of the alpha remain.
                const float across = std::fabs(p.x - (middle + ShineSlant * (p.y - shape.Centre.y))) / halfWidth;
                // Equal top and bottom colours cancel the vertical blend in AddShapeVertex,
                // leaving each corner its own alpha.
                shape.Top = shape.Bottom = WithAlpha(color, alpha * std::clamp(1 - across, 0.0f, 1.0f));
                AddShapeVertex(shape, p);
            }
    }
}

// --- texts ----------------------------------------------------------------------------------------

void UiBatch::LayOutLines(const UI::Text& text) {
    // The same walk as Text::PreferredSize, so a fitted rectangle holds exactly what is drawn.
    _lines.clear();
    Line line;
    for (const UI::TextRun& run : text.Runs()) {
        const TrueTypeFont& font = run.Bold ? *_bold : *_regular;
        const float em = font.EmScale(run.Size);
        const std::string_view piece = text.RunText(run);
        line.Size = Mathf::Max(line.Size, run.Size);
        for (size_t at = 0; at < piece.size();) {
            const uint32_t codepoint = TrueTypeFont::NextCodepoint(piece, at);
            if (codepoint == '\n') {
                _lines.push_back(line);
                // The next line starts at this run's size, so an empty line keeps its height:
                // "A\n" at size 20 gives two lines, the second of width 0.
                line = {0, run.Size};
                continue;
            }
            line.Width += font.AdvanceUnits(codepoint) * em;
        }
    }
    // A text whose runs give no size still gets a line height from its font size.
    if (line.Size <= 0) line.Size = static_cast<float>(text.FontSize());
    // The last line has no newline to close it. Storing it here also means `_lines` is never
    // empty, which AddGlyphs relies on when it starts its first line.
    _lines.push_back(line);
}

void UiBatch::AddText(const UI::Text& text, float groupAlpha, const UI::Button* pressed) {
    if (!_regular) return;
    const UI::RectTransform* rect = text.GetRectTransform();
    if (!rect || text.Runs().empty()) return;
    const Color& own = text.GetColor();
    if (own.a * groupAlpha < InvisibleAlpha) return;
    const Vector2 scale = rect->ScreenScale();
    // Written as a negation so that NaN is rejected too; AddGlyphs divides by both scales.
    if (!(scale.x > 0) || !(scale.y > 0)) return;

    // Has to run before AddGlyphs, as all the passes below read the same `_lines`.
    LayOutLines(text);
    const Vector2 sink{0, pressed ? -pressed->PressedOffset() * scale.y : 0.0f};
    const float outline = text.OutlineWidth() * scale.y;
    const bool outlined = outline > 0 && text.OutlineColor().a >= InvisibleAlpha;
    // An outlined text casts the shadow of its outline, so the shadow pass is widened equally.
    if (text.ShadowColor().a >= InvisibleAlpha)
        AddGlyphs(text, {sink + text.ShadowOffset() * scale.y, outlined ? outline : 0, &text.ShadowColor()}, groupAlpha);
    if (outlined) AddGlyphs(text, {sink, outline, &text.OutlineColor()}, groupAlpha);
    AddGlyphs(text, {sink, 0, nullptr}, groupAlpha);
}

void UiBatch::AddGlyphs(const UI::Text& text, const GlyphPass& pass, float groupAlpha) {
    const UI::RectTransform* rect = text.GetRectTransform();
    const Color& own = text.GetColor();
    const UI::Rectangle box = Moved(rect->ScreenRect(), pass.Offset);
    const Vector2 scale = rect->ScreenScale();

    float blockHeight = 0;
    for (const Line& line : _lines) blockHeight += _regular->LineHeight(line.Size);
    const Vector2 anchor = UI::AnchorFraction(text.Alignment());
    const float width = box.width / scale.x, height = box.height / scale.y;
    // In reference units from the rectangle's bottom-left corner.
    float lineTop = height - (height - blockHeight) * (1.0f - anchor.y);
    // The regular font's metrics, in font units, place every line, so bold and regular runs share
    // one baseline.
    const float aboveBaseline = _regular->LineGap() * 0.5f + _regular->Ascent();

    size_t lineIndex = 0;
    float penX = 0, baseline = 0;
    auto startLine = [&] {
        const Line& line = _lines[lineIndex];
        // Each line starts on a whole pixel; the advances after it are not rounded, so the drawn
        // width stays true to the measured one.
        penX = std::round(box.x + (width - line.Width) * anchor.x * scale.x);
        baseline = std::round(box.y + (lineTop - aboveBaseline * _regular->EmScale(line.Size)) * scale.y);
    };
    startLine();
    constexpr float Kind = static_cast<float>(UiKind::Glyph);
    for (const UI::TextRun& run : text.Runs()) {
        const TrueTypeFont& font = run.Bold ? *_bold : *_regular;
        const GlyphAtlas::Face* face = _atlas.FaceFor(font, run.Size * scale.y);
        const float advanceScale = font.EmScale(run.Size) * scale.x;
        // An outline or shadow takes its own colour and fades with the run it follows.
        const float runAlpha = run.HasColor ? run.Tint.a * own.a : own.a;
        const Color tint = pass.Paint ? WithAlpha(*pass.Paint, pass.Paint->a * runAlpha)
                                      : run.HasColor ? Color{run.Tint.r, run.Tint.g, run.Tint.b, runAlpha} : own;
        const uint8_t rgba[4] = {Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a * groupAlpha)};
        // Screen pixels per atlas texel: a run of 20 at scale 1.5 drawn from a 24 pixel face gives
        // 1.25. Without a face it is 0 and no glyph is drawn.
        const float bucketX = face ? run.Size * scale.x / static_cast<float>(face->Pixels()) : 0;
        const float bucketY = face ? run.Size * scale.y / static_cast<float>(face->Pixels()) : 0;
        // The widening on screen, held to the field's room around each glyph; the quad reaches a texel
        // past the widened edge, so the edge's soft fall-off is not cut.
        const float grow = std::min(pass.DilatePixels, GlyphAtlas::MaxDilation * bucketY);
        // Counted in texels: widening by 2 pixels at 1.25 pixels per texel gives 2.6, which
        // reaches 3.25 pixels on screen.
        const float margin = grow > 0 && bucketY > 0 ? grow / bucketY + 1 : 0;
        const float reachX = margin * bucketX, reachY = margin * bucketY;
        // Screen pixels per unit of the atlas field, at the size the bucket is drawn.
        const float fieldToPixels = GlyphAtlas::FieldSpan * bucketY;
        constexpr float Edge = GlyphAtlas::EdgeValue;
        const std::string_view piece = text.RunText(run);
        for (size_t at = 0; at < piece.size();) {
            const uint32_t codepoint = TrueTypeFont::NextCodepoint(piece, at);
            if (codepoint == '\n') {
                // Drops by the height of the line just finished, so this must come before the
                // index moves on.
                lineTop -= _regular->LineHeight(_lines[lineIndex].Size);
                if (lineIndex + 1 < _lines.size()) ++lineIndex;
                startLine();
                continue;
            }
            // Invisible runs skip the atlas lookup, but the pen still advances below so that what
            // follows stays in place.
            if (face && rgba[3] > 0) {
                const GlyphAtlas::Glyph& glyph = _atlas.Find(*face, codepoint);
                if (glyph.HasBox()) {
                    const float x0 = penX + glyph.X0 * bucketX - reachX, x1 = penX + glyph.X1 * bucketX + reachX;
                    // Glyph boxes measure y downwards from the baseline while the screen counts
                    // upwards, hence the subtraction.
                    const float top = baseline - glyph.Y0 * bucketY + reachY, bottom = baseline - glyph.Y1 * bucketY - reachY;
                    // The texture box widens by the same margin as the quad, in texels, so the
                    // glyph keeps its scale.
                    const float u0 = glyph.U0 - margin, u1 = glyph.U1 + margin, v0 = glyph.V0 - margin, v1 = glyph.V1 + margin;
                    const UiVertex corners[4] = {
                        {x0, bottom, u0, v1, 0, 0, 0, 0, Edge, Kind, fieldToPixels, grow, rgba[0], rgba[1], rgba[2], rgba[3]},
                        {x1, bottom, u1, v1, 0, 0, 0, 0, Edge, Kind, fieldToPixels, grow, rgba[0], rgba[1], rgba[2], rgba[3]},
                        {x1, top, u1, v0, 0, 0, 0, 0, Edge, Kind, fieldToPixels, grow, rgba[0], rgba[1], rgba[2], rgba[3]},
                        {x0, top, u0, v0, 0, 0, 0, 0, Edge, Kind, fieldToPixels, grow, rgba[0], rgba[1], rgba[2], rgba[3]},
                    };
                    for (int index : {0, 1, 2, 0, 2, 3}) _vertices.push_back(corners[index]);
                }
            }
            // Advances for glyphs without a box too, such as a space, matching the widths
            // LayOutLines summed.
            penX += font.AdvanceUnits(codepoint) * advanceScale;
        }
    }
}

}  // namespace Engine
