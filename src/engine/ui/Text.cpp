// Text.cpp -- lazy parsing and measuring of the label.
#include "engine/ui/Text.h"

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Fields.h"
#include "engine/ui/TextMeasurer.h"

namespace Engine::UI {

// Stores the label's text and style and derives its runs and size on demand. The setters for text,
// font size and rich text raise _parseDirty; the readers call EnsureParsed, which parses again and
// in turn raises _measureDirty. PreferredSize then measures the runs and keeps the result until
// the text or the installed measurer changes. Outline and shadow raise neither flag, since the
// measured size does not depend on them.
void Text::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _parseDirty = true;
}

void Text::SetFontSize(int fontSize) {
    if (fontSize <= 0) {
        Log::Warning("Text::SetFontSize: " + std::to_string(fontSize) + " ignored on '" + GetNode().Path() +
                     "' (a font size is positive)");
        return;
    }
    if (fontSize == _fontSize) return;
    _fontSize = fontSize;
    _parseDirty = true;
}

void Text::SetRichTextEnabled(bool richText) {
    if (richText == _richText) return;
    _richText = richText;
    _parseDirty = true;
}

void Text::SetOutline(const Color& color, float width) {
    _outlineColor = color;
    // A NaN width fails the comparison and becomes 0 as well.
    _outlineWidth = width > 0 ? width : 0;
}

void Text::SetShadow(const Color& color, Vector2 offset) {
    _shadowColor = color;
    _shadowOffset = offset;
}

const std::string& Text::PlainText() const {
    EnsureParsed();
    return _parsed.PlainText();
}

const std::vector<TextRun>& Text::Runs() const {
    EnsureParsed();
    return _parsed.Runs();
}

void Text::EnsureParsed() const {
    if (!_parseDirty) return;
    _parsed.Parse(_text, static_cast<float>(_fontSize), _richText);
    _parseDirty = false;
    _measureDirty = true;
}

Vector2 Text::PreferredSize() const {
    EnsureParsed();
    // The generation catches a newly installed measurer, which raises no flag on the label.
    if (!_measureDirty && _measuredGeneration == TextMeasurer::Generation()) return _preferred;

    const TextMeasurer& measurer = TextMeasurer::Current();
    float widest = 0;
    float height = 0;
    float lineWidth = 0;
    float lineSize = 0;
    // Runs and lines do not coincide: lineWidth and lineSize carry over from one run to the next
    // until a '\n' closes the line. The runs "ab" and "c\nd" give the lines "abc" and "d".
    for (const TextRun& run : _parsed.Runs()) {
        std::string_view rest = _parsed.RunText(run);
        while (true) {
            const size_t lineBreak = rest.find('\n');
            lineWidth += measurer.Width(rest.substr(0, lineBreak), run.Size, run.Bold);
            // Counted even for an empty piece, so a blank line still takes the height of the run
            // holding its break.
            lineSize = Mathf::Max(lineSize, run.Size);
            if (lineBreak == std::string_view::npos) break;
            widest = Mathf::Max(widest, lineWidth);
            height += measurer.LineHeight(lineSize);
            lineWidth = 0;
            lineSize = 0;
            rest.remove_prefix(lineBreak + 1);
        }
    }
    // The last line has no '\n' to close it, so it is added here; without runs the size stays 0 x
    // 0.
    if (!_parsed.Runs().empty()) {
        widest = Mathf::Max(widest, lineWidth);
        height += measurer.LineHeight(lineSize > 0 ? lineSize : static_cast<float>(_fontSize));
    }
    _preferred = {widest, height};
    _measureDirty = false;
    _measuredGeneration = TextMeasurer::Generation();
    return _preferred;
}

void Text::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    visitor.Visit("text", _text);
    visitor.Visit("fontSize", _fontSize);
    Fields::Enum(visitor, "alignment", _alignment, TextAnchorNames);
    visitor.Visit("richText", _richText);
    visitor.Visit("outlineColor", _outlineColor);
    visitor.Visit("outlineWidth", _outlineWidth);
    visitor.Visit("shadowColor", _shadowColor);
    visitor.Visit("shadowOffset", _shadowOffset);
    // Visiting can write the members directly, past the checks in the setters, so they are
    // repeated here; the negated comparison also catches NaN.
    if (!(_outlineWidth >= 0)) {
        Log::Warning("Text: outlineWidth " + std::to_string(_outlineWidth) + " is not a width; using 0");
        _outlineWidth = 0;
    }
    if (_fontSize <= 0) {
        Log::Warning("Text: fontSize " + std::to_string(_fontSize) + " is not positive; using " +
                     std::to_string(DefaultFontSize));
        _fontSize = DefaultFontSize;
    }
    _parseDirty = true;
}

}  // namespace Engine::UI
