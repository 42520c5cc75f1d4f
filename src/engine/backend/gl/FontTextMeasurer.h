// FontTextMeasurer.h -- the UI's text metrics taken from the fonts the window draws with.
#pragma once

#include "engine/ui/TextMeasurer.h"

namespace Engine {

class TrueTypeFont;

/// Installed with UI::TextMeasurer::SetCurrent while the window runs, so layout (preferred sizes,
/// fitters, layout groups) measures exactly what the UI renderer draws. Measures in reference units:
/// font metrics scale linearly, so the canvas scale does not enter. The fonts are not owned; bold
/// falls back to the regular font when it is null.
class FontTextMeasurer final : public UI::TextMeasurer {
public:
    FontTextMeasurer(const TrueTypeFont& regular, const TrueTypeFont* bold) : _regular(regular), _bold(bold) {}

    float Width(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override;

private:
    const TrueTypeFont& _regular;
    const TrueTypeFont* _bold;
};

}  // namespace Engine
