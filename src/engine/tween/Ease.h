// Ease.h -- the standard easing curves by their usual names, evaluated on normalised time.
#pragma once

namespace Engine {

/// Easing curves with the usual tweening library's formulas. A tween without SetEase uses OutQuad; a
/// sequence uses Linear.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

namespace Eases {
/// The easing of a tween that does not set one.
inline constexpr Ease Default = Ease::OutQuad;
/// Overshoot of the Back curves and amplitude of the Elastic ones when none is given.
inline constexpr float DefaultOvershoot = 1.70158f;
/// Period of the Elastic curves when none (0) is given: 0.3 of the duration (0.45 for InOutElastic).
inline constexpr float DefaultPeriod = 0.0f;
}  // namespace Eases

/// The eased fraction at normalised time t. t is clamped to [0, 1]; every curve gives exactly 0 at 0 and
/// exactly 1 at 1 (Back and Elastic leave [0, 1] in between).
float Evaluate(Ease ease, float t);
/// As above with an explicit overshoot (Back) or amplitude (Elastic, below 1 counts as 1) and period
/// (Elastic, as a fraction of the duration; 0 chooses the default).
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

/// The curve's name as data files write it ("OutBack"); "Linear" for unknown values.
const char* EaseName(Ease ease);
/// The curve of that name; false (and `out` untouched) when the name is unknown.
bool TryParseEase(const char* name, Ease& out);

}  // namespace Engine
