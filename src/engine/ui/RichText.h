// RichText.h -- splits UI text with <size=N>, <b> and <color=#RRGGBB> tags into styled runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace Engine::UI {

/// A stretch of visible text with one style; `Start`/`Length` index the parser's PlainText() (bytes).
struct TextRun {
    uint32_t Start = 0;
    uint32_t Length = 0;
    float Size = 0;
    bool Bold = false;
    bool HasColor = false;  ///< false: draw with the text's own colour
    Color Tint;
};

/// Tags the game uses:
///   <size=N>…</size>   N > 0 in reference units, or N% of the enclosing size
///   <b>…</b>           bold
///   <color=#RRGGBB>…</color> (also #RRGGBBAA)
/// Tags nest; a closing tag ends the innermost open tag of its kind. Anything that is not a
/// well-formed tag (unknown name, bad value, missing '>', a closing tag with nothing open) is shown
/// as ordinary text, so bad data is visible on screen instead of crashing. Tags still open at the
/// end run to the end. Line breaks stay in the plain text. Buffers are reused between parses.
class RichText {
public:
    /// Parses `source` with `baseSize` outside any size tag. With `richText` false the whole source is
    /// one run of plain text.
    void Parse(std::string_view source, float baseSize, bool richText = true);

    const std::string& PlainText() const { return _plain; }
    const std::vector<TextRun>& Runs() const { return _runs; }
    std::string_view RunText(const TextRun& run) const { return std::string_view(_plain).substr(run.Start, run.Length); }

private:
    /// Applies the tag between '<' and '>' (exclusive); false when it is not a tag we accept.
    bool ApplyTag(std::string_view tag);
    /// Adds visible text in the current style, extending the last run when the style is the same.
    void Append(std::string_view text);

    std::string _plain;
    std::vector<TextRun> _runs;
    std::vector<float> _sizes;
    std::vector<Color> _colors;
    int _boldDepth = 0;
    float _baseSize = 0;
};

}  // namespace Engine::UI
