// RichText.cpp -- the tag scanner: accepted tags change the style, anything else stays visible text.
#include "engine/ui/RichText.h"

#include <cmath>

#include "engine/core/FloatText.h"

namespace Engine::UI {

namespace {

// Splits marked-up text into plain text and style runs in one pass from left to right. Parse sends
// the text between tags to Append and offers each closed tag to ApplyTag, which changes only the
// open styles: a bold counter and one stack each for sizes and colours. Append stamps the current
// styles on the text it adds. A refused tag changes no style, and scanning resumes right after its
// opening bracket, so the rest of it comes out as text. Run starts and lengths count bytes of the
// plain text.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string_view Unquote(std::string_view value) {
    // A single quote character is both front and back of itself; the length check keeps it from
    // being taken as a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view text, Color& out) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) return false;
    float channels[4] = {1, 1, 1, 1};
    // Seven characters give three passes and leave alpha at 1; nine give four. In "#FF8000" the
    // middle pair is 8 * 16 + 0 = 128, stored as about 0.5.
    for (size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
        const int high = HexDigit(text[1 + channel * 2]);
        const int low = HexDigit(text[2 + channel * 2]);
        if (high < 0 || low < 0) return false;
        channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

/// A positive finite number, the whole of `text`.
bool ParsePositive(std::string_view text, float& out) {
    float value = 0;
    if (!FloatText::Parse(text, value) || !std::isfinite(value) || value <= 0) return false;
    out = value;
    return true;
}

}  // namespace

void RichText::Parse(std::string_view source, float baseSize, bool richText) {
    // Everything is reset, so tags left open in one source do not affect the next.
    _plain.clear();
    _runs.clear();
    _sizes.clear();
    _colors.clear();
    _boldDepth = 0;
    _baseSize = baseSize;
    if (!richText) {
        Append(source);
        return;
    }

    size_t at = 0;
    while (at < source.size()) {
        const size_t open = source.find('<', at);
        if (open == std::string_view::npos) {
            Append(source.substr(at));
            break;
        }
        Append(source.substr(at, open - at));
        const size_t close = source.find('>', open + 1);
        const size_t nextOpen = source.find('<', open + 1);
        // A tag may not contain another opening bracket. In a text with a stray "less than" sign
        // before a real tag, the stray sign is kept as text and the real tag is still found.
        const bool closed = close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close);
        if (closed && ApplyTag(source.substr(open + 1, close - open - 1))) {
            at = close + 1;
        } else {
            Append(source.substr(open, 1));
            at = open + 1;
        }
    }
}

bool RichText::ApplyTag(std::string_view tag) {
    if (tag == "b") {
        ++_boldDepth;
        return true;
    }
    if (tag == "/b") {
        // Bold is counted, so after two openings one closing leaves the text bold. A closing tag
        // with nothing to close is refused and stays visible. Bold, size and colour are tracked
        // apart, so they may close in any order relative to each other.
        if (_boldDepth == 0) return false;
        --_boldDepth;
        return true;
    }
    if (tag == "/size") {
        if (_sizes.empty()) return false;
        _sizes.pop_back();
        return true;
    }
    if (tag == "/color") {
        if (_colors.empty()) return false;
        _colors.pop_back();
        return true;
    }
    if (StartsWith(tag, "size=")) {
        std::string_view value = Unquote(tag.substr(5));
        const bool percent = !value.empty() && value.back() == '%';
        if (percent) value.remove_suffix(1);
        float size = 0;
        if (!ParsePositive(value, size)) return false;
        // Percentages refer to the enclosing size, not the base: with a base of 40, 50% gives 20
        // and another 50% inside it gives 10.
        const float enclosing = _sizes.empty() ? _baseSize : _sizes.back();
        _sizes.push_back(percent ? enclosing * size / 100.0f : size);
        return true;
    }
    if (StartsWith(tag, "color=")) {
        Color color;
        // Checked before the push, so a malformed colour leaves the stack as it was.
        if (!ParseHexColor(Unquote(tag.substr(6)), color)) return false;
        _colors.push_back(color);
        return true;
    }
    return false;
}

void RichText::Append(std::string_view text) {
    if (text.empty()) return;
    TextRun style;
    // Must be read before the text is appended, while the length still marks where this piece
    // begins.
    style.Start = static_cast<uint32_t>(_plain.size());
    style.Size = _sizes.empty() ? _baseSize : _sizes.back();
    style.Bold = _boldDepth > 0;
    style.HasColor = !_colors.empty();
    if (style.HasColor) style.Tint = _colors.back();
    _plain.append(text);

    if (!_runs.empty()) {
        TextRun& last = _runs.back();
        // Neighbouring pieces with equal style become one run, so a refused tag or an empty pair
        // of tags does not split the text. Tints are compared only when a colour is set.
        const bool sameStyle = last.Size == style.Size && last.Bold == style.Bold && last.HasColor == style.HasColor &&
                               (!style.HasColor || last.Tint == style.Tint);
        if (sameStyle) {
            last.Length += static_cast<uint32_t>(text.size());
            return;
        }
    }
    style.Length = static_cast<uint32_t>(text.size());
    _runs.push_back(style);
}

}  // namespace Engine::UI
