// Text.h -- a UI label: rich text in a rectangle, aligned, measured for layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace Engine::UI {

/// Shows `text` at `fontSize` (reference units), placed in its rectangle by `alignment`, in the
/// graphic's colour. With `richText` (on by default) the tags RichText knows are styles, not
/// characters. Parsing and measuring happen on first use after a change, into reused buffers.
///
/// So that a label reads over any background it can carry an outline (`outlineWidth` reference units
/// of `outlineColor` around every glyph) and a drop shadow (the glyphs, outline included, repeated in
/// `shadowColor` at `shadowOffset` reference units, under the text). Both fade with the text's own
/// alpha. Neither changes the measured size: they are drawn into the space around the glyphs.
class Text final : public Graphic {
public:
    static constexpr int DefaultFontSize = 40;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    int FontSize() const { return _fontSize; }
    /// Positive; anything else is logged and ignored.
    void SetFontSize(int fontSize);
    TextAnchor Alignment() const { return _alignment; }
    void SetAlignment(TextAnchor alignment) { _alignment = alignment; }
    bool RichTextEnabled() const { return _richText; }
    void SetRichTextEnabled(bool richText);

    const Color& OutlineColor() const { return _outlineColor; }
    float OutlineWidth() const { return _outlineWidth; }
    /// A width below 0 (or NaN) is taken as 0, no outline.
    void SetOutline(const Color& color, float width);
    const Color& ShadowColor() const { return _shadowColor; }
    Vector2 ShadowOffset() const { return _shadowOffset; }
    /// A clear colour means no shadow.
    void SetShadow(const Color& color, Vector2 offset);

    /// The characters to draw (tags removed) and their styled runs, in order.
    const std::string& PlainText() const;
    const std::vector<TextRun>& Runs() const;
    std::string_view RunText(const TextRun& run) const { return _parsed.RunText(run); }

    /// The size the text needs unwrapped, measured with TextMeasurer::Current(): the widest line and
    /// the sum of the line heights (each line as tall as its largest run). Empty text is 0 x 0.
    float PreferredWidth() const { return PreferredSize().x; }
    float PreferredHeight() const { return PreferredSize().y; }
    Vector2 PreferredSize() const;

    void VisitFields(FieldVisitor& visitor) override;

private:
    void EnsureParsed() const;

    std::string _text;
    int _fontSize = DefaultFontSize;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _richText = true;
    Color _outlineColor = Color::Clear();
    float _outlineWidth = 0;
    Color _shadowColor = Color::Clear();
    Vector2 _shadowOffset{0, -6};

    mutable RichText _parsed;
    mutable bool _parseDirty = true;
    mutable bool _measureDirty = true;
    mutable uint32_t _measuredGeneration = 0;
    mutable Vector2 _preferred;
};

}  // namespace Engine::UI
