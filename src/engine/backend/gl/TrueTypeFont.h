// TrueTypeFont.h -- one TrueType font file in memory: em scale, line metrics, advances, UTF-8 decoding.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace Engine {

/// Metrics are exact font units scaled by the em size, so text measured for layout and text drawn
/// from a glyph atlas of any pixel size agree. `fontSize` everywhere is the em size (the UI's font
/// size). Only code points of the drawable set (see Drawable) are drawn; any other is shown and
/// measured as '?', so a label never measures differently from what appears.
class TrueTypeFont {
public:
    /// Shown for code points outside the drawable set.
    static constexpr uint32_t Replacement = '?';

    TrueTypeFont();
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    /// Reads and parses a .ttf file; false with the reason in `error`.
    bool Load(const std::string& path, std::string& error);
    bool IsLoaded() const { return _loaded; }
    const std::string& Path() const { return _path; }
    const unsigned char* Data() const { return _data.data(); }

    /// Whether the atlas bakes `codepoint`: printable ASCII and Latin-1, and the punctuation and
    /// symbols in ExtraCodepoints.
    static bool Drawable(uint32_t codepoint);
    /// The drawable code points above Latin-1, ascending.
    static const std::vector<int>& ExtraCodepoints();
    /// The next code point of `text` from `at` (moved past it); malformed bytes give Replacement.
    static uint32_t NextCodepoint(std::string_view text, size_t& at);

    /// Pixels (or reference units) per font unit at `fontSize`.
    float EmScale(float fontSize) const { return fontSize * _unitsToEm; }
    /// Baseline to the top of the tallest glyphs, in font units (positive).
    float Ascent() const { return _ascent; }
    /// Baseline to the bottom of the lowest glyphs, in font units (negative).
    float Descent() const { return _descent; }
    float LineGap() const { return _lineGap; }
    /// Baseline-to-baseline distance at `fontSize`.
    float LineHeight(float fontSize) const { return (_ascent - _descent + _lineGap) * EmScale(fontSize); }
    /// The advance of `codepoint` (after the drawable-set substitution), in font units.
    float AdvanceUnits(uint32_t codepoint) const;
    /// The advance width of `utf8` at `fontSize`; line breaks advance nothing.
    float Width(std::string_view utf8, float fontSize) const;

    /// The anti-aliased coverage of `codepoint` (after the drawable-set substitution) at an em size of
    /// `pixels`: its box from the pen on the baseline in whole pixels (y down) and `width` x `height`
    /// bytes in `coverage`, row by row; an empty box for a glyph without ink.
    void Rasterise(uint32_t codepoint, float pixels, int& x0, int& y0, int& width, int& height,
                   std::vector<uint8_t>& coverage) const;

private:
    std::vector<unsigned char> _data;
    std::unique_ptr<stbtt_fontinfo> _info;
    bool _loaded = false;
    std::string _path;
    float _unitsToEm = 0;
    float _ascent = 0;
    float _descent = 0;
    float _lineGap = 0;
    std::array<float, 256> _latinAdvances{};
    std::vector<float> _extraAdvances;  // parallel to ExtraCodepoints()
};

}  // namespace Engine
