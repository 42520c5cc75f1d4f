// UiBatch.cpp -- rectangles, fill cuts, radial wedges and text layout into UI vertices.
#include "engine/backend/sdl/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/backend/sdl/TrueTypeFont.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// Flattens canvases into one triangle list: six vertices for a rectangle or glyph, three for a
// slice of a radial wedge. Images end in AddShapeVertex, which gives each vertex the outline of
// the whole image, however it was cut. Texts take two walks over the same runs: LayOutLines
// measures the lines into _lines, then AddText places the glyphs, and both walks must break lines
// and advance alike. Text is measured in reference units and multiplied by the rectangle's screen
// scale on its way to pixels. Vertices pile up until Clear, so a frame starts with it.
constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
/// Below this a graphic is invisible (less than a step of an 8-bit channel).
constexpr float InvisibleAlpha = 0.5f / 255.0f;

// Clamping comes first, so 2.0 gives 255 instead of wrapping; 0.5 gives 127.5, rounded to 128.
uint8_t Channel(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

/// Where a ray from the centre at `angle` leaves a box of half size `half`.
Vector2 BoxEdge(Vector2 half, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    // The ray meets a vertical side at distance tx and a horizontal one at ty; the nearer is where
    // it leaves. For a half size of 50 x 20 at 45 degrees tx is 70.7 and ty 28.3, which gives the
    // point (20, 20). A ray nearly parallel to a side gets infinity, so the other side decides.
    const float tx = std::fabs(c) > 1e-6f ? half.x / std::fabs(c) : INFINITY;
    const float ty = std::fabs(s) > 1e-6f ? half.y / std::fabs(s) : INFINITY;
    const float t = std::min(tx, ty);
    return {c * t, s * t};
}

/// The angle a Radial360 fill starts from: origin 0 bottom, 1 right, 2 top, 3 left.
float RadialStart(int origin) {
    constexpr float Starts[4] = {-0.5f * std::numbers::pi_v<float>, 0.0f, 0.5f * std::numbers::pi_v<float>,
                                 std::numbers::pi_v<float>};
    // An origin out of range is pulled to the nearest valid one: 7 starts at the left, -1 at the
    // bottom.
    return Starts[std::clamp(origin, 0, 3)];
}

}  // namespace

UiBatch::UiBatch(GlyphAtlas& atlas) : _atlas(atlas) {
    _vertices.reserve(6 * 512);
    _items.reserve(256);
    _lines.reserve(16);
}

void UiBatch::SetFonts(const TrueTypeFont* regular, const TrueTypeFont* bold) {
    _regular = regular;
    // _bold is null exactly when _regular is, so AddText's single test of _regular covers both
    // fonts.
    _bold = regular && bold ? bold : regular;
}

void UiBatch::AddCanvases(std::span<UI::Canvas* const> canvases) {
    for (const UI::Canvas* canvas : canvases) {
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;
        canvas->CollectGraphics(_items);
        for (const UI::Canvas::DrawItem& item : _items) {
            // A graphic that is neither an Image nor a Text adds nothing.
            if (const auto* image = dynamic_cast<const UI::Image*>(item.Item)) AddImage(*image, item.GroupAlpha);
            else if (const auto* text = dynamic_cast<const UI::Text*>(item.Item)) AddText(*text, item.GroupAlpha);
        }
    }
}

// --- images ---------------------------------------------------------------------------------------

void UiBatch::AddShapeVertex(const Shape& shape, Vector2 point) {
    // The texture coordinates stay 0: a radius of 0 or more marks a shape, which does not sample
    // the atlas. The offset is taken from the whole image's centre even when `point` belongs to a
    // cut part.
    _vertices.push_back({point.x, point.y, 0, 0, point.x - shape.Centre.x, point.y - shape.Centre.y, shape.Half.x,
                         shape.Half.y, shape.Radius, shape.Rgba[0], shape.Rgba[1], shape.Rgba[2], shape.Rgba[3]});
}

void UiBatch::AddShapeRect(const Shape& shape, const UI::Rectangle& part) {
    if (part.width <= 0 || part.height <= 0) return;
    const Vector2 a{part.XMin(), part.YMin()}, b{part.XMax(), part.YMin()};
    const Vector2 c{part.XMax(), part.YMax()}, d{part.XMin(), part.YMax()};
    // Two triangles sharing the diagonal a-c, both counter-clockwise with y pointing up.
    for (const Vector2& corner : {a, b, c, a, c, d}) AddShapeVertex(shape, corner);
}

void UiBatch::AddRadial(const Shape& shape, const UI::Image& image) {
    // The wedge is a fan from the centre through the points where its two edges and the box corners
    // inside it meet the box: between two such points the outline is one straight side.
    const float direction = image.FillClockwise() ? -1.0f : 1.0f;
    // Angles grow counter-clockwise, hence the -1 for a clockwise fill. Such a fan also winds
    // clockwise, unlike AddShapeRect's triangles, so face culling would drop one of the two.
    const float start = RadialStart(image.FillOrigin());
    const float sweep = TwoPi * image.FillAmount();
    // Room for the two edges of the wedge and at most four box corners.
    float offsets[6];
    int count = 0;
    offsets[count++] = 0;
    for (const Vector2 corner : {Vector2{1, 1}, Vector2{-1, 1}, Vector2{-1, -1}, Vector2{1, -1}}) {
        // The offset is how far the fill turns from its start to reach the corner, wrapped into
        // one full turn. Take a square filled clockwise from the top by 0.25, a sweep of 90
        // degrees: the corner at 45 degrees has offset 45 and is kept, the one at 135 wraps from
        // -45 to 315 and is not. The offsets 0, 45, 90 make two triangles.
        float offset = (std::atan2(corner.y * shape.Half.y, corner.x * shape.Half.x) - start) * direction;
        offset = std::fmod(offset, TwoPi);
        if (offset < 0) offset += TwoPi;
        if (offset > 0 && offset < sweep) offsets[count++] = offset;
    }
    // Added last, so the sort can leave the first and last entries alone and order just the
    // corners between them.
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

void UiBatch::AddImage(const UI::Image& image, float groupAlpha) {
    const UI::RectTransform* rect = image.GetRectTransform();
    if (!rect) return;
    const UI::Rectangle box = image.DrawRect();
    const Color color = image.GetColor();
    const float alpha = color.a * groupAlpha;
    if (box.width <= 0 || box.height <= 0 || alpha < InvisibleAlpha) return;

    Shape shape;
    shape.Half = {box.width * 0.5f, box.height * 0.5f};
    shape.Centre = box.Center();
    // At scale 2 the radius is 24 pixels; in a box of 100 x 30 it is cut to 15, since a larger one
    // would not fit the half height.
    shape.Radius = std::min(CornerRadius * rect->ScreenScale().y, std::min(shape.Half.x, shape.Half.y));
    shape.Rgba[0] = Channel(color.r);
    shape.Rgba[1] = Channel(color.g);
    shape.Rgba[2] = Channel(color.b);
    shape.Rgba[3] = Channel(alpha);

    const bool radial = image.Type() == UI::ImageType::Filled && image.GetFillMethod() == UI::FillMethod::Radial360;
    // An empty radial fill draws nothing and a full one takes the plain rectangle, so AddRadial
    // sees only sweeps strictly between nothing and a full turn.
    if (radial && image.FillAmount() <= 0) return;
    if (radial && image.FillAmount() < 1) AddRadial(shape, image);
    else AddShapeRect(shape, image.FilledRect());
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
                // The new line starts with the size of the run that holds the break, so a blank
                // line still has a height.
                line = {0, run.Size};
                continue;
            }
            line.Width += font.AdvanceUnits(codepoint) * em;
        }
    }
    if (line.Size <= 0) line.Size = static_cast<float>(text.FontSize());
    // The last line has no break to end it. This push also means _lines is never empty, which
    // AddText needs when it places its first line.
    _lines.push_back(line);
}

void UiBatch::AddText(const UI::Text& text, float groupAlpha) {
    if (!_regular) return;
    const UI::RectTransform* rect = text.GetRectTransform();
    if (!rect || text.Runs().empty()) return;
    const Color& own = text.GetColor();
    if (own.a * groupAlpha < InvisibleAlpha) return;
    const UI::Rectangle box = rect->ScreenRect();
    const Vector2 scale = rect->ScreenScale();
    // Written as a negated test so that NaN is turned away too; the scale is a divisor below.
    if (!(scale.x > 0) || !(scale.y > 0)) return;

    LayOutLines(text);
    float blockHeight = 0;
    // Line heights come from the regular font even for bold runs, so a bold word does not shift
    // the lines.
    for (const Line& line : _lines) blockHeight += _regular->LineHeight(line.Size);
    const Vector2 anchor = UI::AnchorFraction(text.Alignment());
    // Dividing by the scale puts the box into the units of the measured lines. With a height of
    // 100 and a block of 40, the first line's top is at 100, 70 or 40 for an anchor.y of 1, 0.5 or
    // 0.
    const float width = box.width / scale.x, height = box.height / scale.y;
    // In reference units from the rectangle's bottom-left corner.
    float lineTop = height - (height - blockHeight) * (1.0f - anchor.y);
    const float aboveBaseline = _regular->LineGap() * 0.5f + _regular->Ascent();

    size_t lineIndex = 0;
    float penX = 0, baseline = 0;
    auto startLine = [&] {
        const Line& line = _lines[lineIndex];
        // Only the start of a line is rounded to a whole pixel; the advances add up unrounded, so
        // errors do not grow along it.
        penX = std::round(box.x + (width - line.Width) * anchor.x * scale.x);
        baseline = std::round(box.y + (lineTop - aboveBaseline * _regular->EmScale(line.Size)) * scale.y);
    };
    startLine();
    for (const UI::TextRun& run : text.Runs()) {
        const TrueTypeFont& font = run.Bold ? *_bold : *_regular;
        const GlyphAtlas::Face* face = _atlas.FaceFor(font, run.Size * scale.y);
        const float advanceScale = font.EmScale(run.Size) * scale.x;
        // A run's colour replaces the text's, but its alpha is multiplied: 0.5 in the run, 0.5 in
        // the text and a group alpha of 0.5 leave 0.125, stored as 32.
        const Color tint = run.HasColor ? Color{run.Tint.r, run.Tint.g, run.Tint.b, run.Tint.a * own.a} : own;
        const uint8_t rgba[4] = {Channel(tint.r), Channel(tint.g), Channel(tint.b), Channel(tint.a * groupAlpha)};
        // The face's pixel size may differ from the wanted one, so its glyph boxes are stretched:
        // 30 pixels from a 32 pixel face gives 0.9375. Without a face no glyph is drawn, yet the
        // pen still moves.
        const float bucketX = face ? run.Size * scale.x / static_cast<float>(face->Pixels()) : 0;
        const float bucketY = face ? run.Size * scale.y / static_cast<float>(face->Pixels()) : 0;
        const std::string_view piece = text.RunText(run);
        for (size_t at = 0; at < piece.size();) {
            const uint32_t codepoint = TrueTypeFont::NextCodepoint(piece, at);
            if (codepoint == '\n') {
                // The drop is the height of the line just ended, so it must be taken before
                // lineIndex moves on.
                lineTop -= _regular->LineHeight(_lines[lineIndex].Size);
                if (lineIndex + 1 < _lines.size()) ++lineIndex;
                startLine();
                continue;
            }
            if (face) {
                const GlyphAtlas::Glyph& glyph = face->Find(codepoint);
                if (glyph.HasBox()) {
                    const float x0 = penX + glyph.X0 * bucketX, x1 = penX + glyph.X1 * bucketX;
                    // Glyph boxes measure y downwards from the baseline while the screen's y
                    // points up, hence the subtraction: a Y0 of -20 lies 20 above the baseline.
                    const float top = baseline - glyph.Y0 * bucketY, bottom = baseline - glyph.Y1 * bucketY;
                    const UiVertex corners[4] = {
                        {x0, bottom, glyph.U0, glyph.V1, 0, 0, 0, 0, -1, rgba[0], rgba[1], rgba[2], rgba[3]},
                        {x1, bottom, glyph.U1, glyph.V1, 0, 0, 0, 0, -1, rgba[0], rgba[1], rgba[2], rgba[3]},
                        {x1, top, glyph.U1, glyph.V0, 0, 0, 0, 0, -1, rgba[0], rgba[1], rgba[2], rgba[3]},
                        {x0, top, glyph.U0, glyph.V0, 0, 0, 0, 0, -1, rgba[0], rgba[1], rgba[2], rgba[3]},
                    };
                    for (int index : {0, 1, 2, 0, 2, 3}) _vertices.push_back(corners[index]);
                }
            }
            // Runs for characters without a box too, such as spaces. It has to add up to the width
            // LayOutLines measured, or centred and right-aligned lines would sit off their place.
            penX += font.AdvanceUnits(codepoint) * advanceScale;
        }
    }
}

}  // namespace Engine
