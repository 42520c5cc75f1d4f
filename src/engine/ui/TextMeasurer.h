// TextMeasurer.h -- font metrics as the UI needs them: how wide a run is, how far apart lines are.
#pragma once

#include <cstdint>
#include <string_view>

namespace Engine::UI {

/// Measures in reference units. The headless default (HeadlessTextMeasurer) gives fixed advances;
/// the window back end installs one with the real font's metrics. Main thread only.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    /// The advance width of `utf8` (no line breaks) at `fontSize`.
    virtual float Width(std::string_view utf8, float fontSize, bool bold) const = 0;
    /// The distance between the baselines of two lines at `fontSize`; also the height of one line.
    virtual float LineHeight(float fontSize) const = 0;

    /// The measurer texts use now.
    static const TextMeasurer& Current();
    /// Installs `measurer` (not owned; it must outlive its use), nullptr restores the headless one.
    /// Texts notice the change and measure again.
    static void SetCurrent(const TextMeasurer* measurer);
    /// Changes with every SetCurrent, so cached measurements can tell they are stale.
    static uint32_t Generation();
};

}  // namespace Engine::UI
