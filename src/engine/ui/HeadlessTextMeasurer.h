// HeadlessTextMeasurer.h -- fixed-advance text metrics for runs without a font (tests, headless, bot).
#pragma once

#include "engine/ui/TextMeasurer.h"

namespace Engine::UI {

/// Every glyph (UTF-8 code point) advances half the font size, bold or not; lines are 1.25 font
/// sizes apart. Deterministic, so layouts computed headless are the same on every machine.
class HeadlessTextMeasurer final : public TextMeasurer {
public:
    static constexpr float AdvancePerSize = 0.5f;
    static constexpr float LineHeightPerSize = 1.25f;

    float Width(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize) const override { return fontSize * LineHeightPerSize; }
};

}  // namespace Engine::UI
