// TextWrap.h -- breaks plain text into lines that fit a width, for labels whose content is not authored.
#pragma once

#include <string>
#include <string_view>

namespace Engine::UI {
class TextMeasurer;
}

namespace Helpers::UI {

/// Texts draw unwrapped, so a message whose length is not known in advance (an error with a file
/// name) is wrapped before it is shown.
class TextWrap {
public:
    TextWrap() = delete;

    /// `text` (plain, no tags) with line breaks added so that no line is wider than `maxWidth` at
    /// `fontSize`, as `measurer` measures. Lines break at spaces (which are dropped); a word that is
    /// wider than a line on its own breaks after its last '/', '\\', '.', ':', '_' or '-' that fits,
    /// else after its last code point that fits, never inside one. Existing line breaks stay.
    static std::string Wrap(std::string_view text, float fontSize, float maxWidth,
                            const Engine::UI::TextMeasurer& measurer);
};

}  // namespace Helpers::UI
