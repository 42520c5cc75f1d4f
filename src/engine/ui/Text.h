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

    mutable RichText _parsed;
    mutable bool _parseDirty = true;
    mutable bool _measureDirty = true;
    mutable uint32_t _measuredGeneration = 0;
    mutable Vector2 _preferred;
};

}  // namespace Engine::UI
