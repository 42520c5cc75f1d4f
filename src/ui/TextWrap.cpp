// TextWrap.cpp -- greedy line breaking at spaces, and inside words too long for a line.
#include "ui/TextWrap.h"

#include <vector>

#include "engine/ui/TextMeasurer.h"

namespace Helpers::UI {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Where a path or an identifier reads well when split: after one of these.
bool IsSoftBreak(char c) { return c == '/' || c == '\\' || c == '.' || c == ':' || c == '_' || c == '-'; }

class LineBreaker {
public:
    LineBreaker(float fontSize, float maxWidth, const Engine::UI::TextMeasurer& measurer)
        : _fontSize(fontSize), _maxWidth(maxWidth), _measurer(measurer) {}

    void Paragraph(std::string_view paragraph) {
        std::string line;
        size_t start = 0;
        while (start <= paragraph.size()) {
            size_t end = paragraph.find(' ', start);
            if (end == std::string_view::npos) end = paragraph.size();
            std::string_view word = paragraph.substr(start, end - start);
            start = end + 1;
            if (word.empty()) continue;
            if (!line.empty() && Fits(line + ' ' + std::string(word))) {
                line += ' ';
                line += word;
                continue;
            }
            if (!line.empty()) _lines.push_back(std::move(line));
            line.clear();
            // A word wider than a whole line is split; its last piece starts the next line.
            while (!Fits(word)) {
                const size_t cut = CutPoint(word);
                _lines.emplace_back(word.substr(0, cut));
                word.remove_prefix(cut);
            }
            line = word;
        }
        _lines.push_back(std::move(line));
    }

    std::string Joined() const {
        std::string out;
        for (size_t i = 0; i < _lines.size(); ++i) {
            if (i > 0) out += '\n';
            out += _lines[i];
        }
        return out;
    }

private:
    bool Fits(std::string_view text) const { return _measurer.Width(text, _fontSize, false) <= _maxWidth; }

    // The length of the longest head of `word` that fits, preferring to end after a soft break; at
    // least one code point, so the split always advances.
    size_t CutPoint(std::string_view word) const {
        size_t lastFit = 0;
        size_t lastSoft = 0;
        for (size_t i = 1; i <= word.size(); ++i) {
            if (i < word.size() && IsContinuationByte(word[i])) continue;
            if (!Fits(word.substr(0, i))) break;
            lastFit = i;
            if (IsSoftBreak(word[i - 1])) lastSoft = i;
        }
        if (lastSoft > 0) return lastSoft;
        if (lastFit > 0) return lastFit;
        size_t one = 1;
        while (one < word.size() && IsContinuationByte(word[one])) ++one;
        return one;
    }

    float _fontSize;
    float _maxWidth;
    const Engine::UI::TextMeasurer& _measurer;
    std::vector<std::string> _lines;
};

}  // namespace

std::string TextWrap::Wrap(std::string_view text, float fontSize, float maxWidth,
                           const Engine::UI::TextMeasurer& measurer) {
    LineBreaker breaker(fontSize, maxWidth, measurer);
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        breaker.Paragraph(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return breaker.Joined();
}

}  // namespace Helpers::UI
