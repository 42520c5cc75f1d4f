// Ease.cpp -- the easing formulas (Penner's curves, with the usual tweening library's Back and Elastic defaults).
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstring>

namespace Engine {

namespace {

constexpr float PiOver2 = 1.57079632679489661923f;
constexpr float TwoPi = 6.28318530717958647692f;
constexpr float Pi = 3.14159265358979323846f;

// Four arcs of one parabola, whose factor 7.5625 is 2.75 squared, so the first reaches 1 at t =
// 1/2.75. Each later arc is shifted to its own middle and lifted so that it meets its neighbour at
// 1: at t = 1/2.75 the second has t = -0.5/2.75, which gives 0.25 + 0.75 = 1. Changing one
// constant alone makes the curve jump.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The out curve turned half a circle about its centre: the value at 0.25 is 1 minus
// OutBounce(0.75).
float InBounce(float t) { return 1 - OutBounce(1 - t); }

// Elastic: the amplitude only reshapes the wave when it is at least 1; `s` phase-shifts it so that the
// curve still starts at 0 and ends at 1.
float ElasticShift(float& amplitude, float period) {
    // The amplitude is a reference, so raising it to 1 also changes the factor the caller
    // multiplies by. A quarter period is what the general formula gives for amplitude 1, since
    // asin(1) is a quarter turn.
    if (amplitude < 1) {
        amplitude = 1;
        return period / 4;
    }
    // Here 1 / amplitude is at most 1, as asin requires. Amplitude 2 with period 0.3 gives a
    // twelfth of the period, 0.025.
    return period / TwoPi * std::asin(1 / amplitude);
}

// Read in both directions, by EaseName and TryParseEase. A curve without a row here is written as
// "Linear" and cannot be parsed.
constexpr struct {
    Ease Value;
    const char* Name;
} Names[] = {
    {Ease::Linear, "Linear"},         {Ease::InSine, "InSine"},         {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},   {Ease::InQuad, "InQuad"},         {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},   {Ease::InCubic, "InCubic"},       {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"},       {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"},       {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"},         {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},   {Ease::InCirc, "InCirc"},         {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},   {Ease::InElastic, "InElastic"},   {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"}, {Ease::InBack, "InBack"},     {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},   {Ease::InBounce, "InBounce"},     {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

}  // namespace

// The default overshoot also serves as the Elastic amplitude here; at 1.70158 it is above 1, so
// ElasticShift takes its asin branch.
float Evaluate(Ease ease, float t) { return Evaluate(ease, t, Eases::DefaultOvershoot, Eases::DefaultPeriod); }

float Evaluate(Ease ease, float t, float s, float period) {
    // The ends are exact for every curve, so a finished tween lands on its end value.
    if (!(t > 0)) return 0;
    // Some formulas miss their ends: InExpo would give 2^-10 at 0 and OutExpo would stop that much
    // short of 1. A NaN time has already returned 0, because it fails the test t > 0.
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * PiOver2);
        case Ease::OutSine: return std::sin(t * PiOver2);
        case Ease::InOutSine: return -0.5f * (std::cos(Pi * t) - 1);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::InOutQuad:
            // The InOut curves double t and join two halves at 0.5. For t = 0.75, t becomes 1.5,
            // then 0.5, and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
            t *= 2;
            if (t < 1) return 0.5f * t * t;
            t -= 1;
            return -0.5f * (t * (t - 2) - 1);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: t -= 1; return t * t * t + 1;
        case Ease::InOutCubic:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t;
            // Shifting by 2 makes t run from -1 to 0 in the second half: 0.75 becomes -0.5 and
            // gives 0.5 * (-0.125 + 2) = 0.9375.
            t -= 2;
            return 0.5f * (t * t * t + 2);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t;
            t -= 2;
            // An even power loses the sign of t, so the whole term is negated, unlike in the cubic
            // and quintic cases.
            return -0.5f * (t * t * t * t - 2);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            t *= 2;
            if (t < 1) return 0.5f * t * t * t * t * t;
            t -= 2;
            return 0.5f * (t * t * t * t * t + 2);
        case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            t *= 2;
            if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
            t -= 1;
            return 0.5f * (2 - std::pow(2.0f, -10 * t));
        case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc: t -= 1; return std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            t *= 2;
            if (t < 1) return -0.5f * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5f * (std::sqrt(1 - t * t) + 1);
        case Ease::InElastic: {
            // Must come before ElasticShift and the sine, which both use the period; the sine
            // divides by it.
            if (period == 0) period = 0.3f;
            float shift = ElasticShift(s, period);
            // With t now from -1 to 0 the wave swells towards the end, and the shift makes it s *
            // (1 / s) = 1 at t = 0.
            t -= 1;
            return -(s * std::pow(2.0f, 10 * t) * std::sin((t - shift) * TwoPi / period));
        }
        case Ease::OutElastic: {
            if (period == 0) period = 0.3f;
            float shift = ElasticShift(s, period);
            return s * std::pow(2.0f, -10 * t) * std::sin((t - shift) * TwoPi / period) + 1;
        }
        case Ease::InOutElastic: {
            if (period == 0) period = 0.3f * 1.5f;
            float shift = ElasticShift(s, period);
            t *= 2;
            if (t < 1) {
                t -= 1;
                return -0.5f * (s * std::pow(2.0f, 10 * t) * std::sin((t - shift) * TwoPi / period));
            }
            t -= 1;
            // Both halves give 0.5 at the middle: the first as -0.5 * -1, this one as -0.5 + 1.
            return s * std::pow(2.0f, -10 * t) * std::sin((t - shift) * TwoPi / period) * 0.5f + 1;
        }
        // Negative while t is below s / (s + 1), about 0.63 for the default overshoot; that is the
        // pull back before the move.
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: t -= 1; return t * t * ((s + 1) * t + s) + 1;
        case Ease::InOutBack:
            // Each half is scaled to half height, which would halve the overshoot too. The larger
            // s makes up for it: with the default, the dip stays at about a tenth of the range.
            s *= 1.525f;
            t *= 2;
            if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5f * (t * t * ((s + 1) * t + s) + 2);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return InBounce(t * 2) * 0.5f;
            return OutBounce(t * 2 - 1) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then moves linearly, in line with EaseName's
    // fallback.
    return t;
}

const char* EaseName(Ease ease) {
    for (const auto& entry : Names)
        if (entry.Value == ease) return entry.Name;
    return "Linear";
}

bool TryParseEase(const char* name, Ease& out) {
    if (!name) return false;
    // The comparison is exact and case-sensitive: "OutBack" is found, "outback" is not.
    for (const auto& entry : Names)
        if (std::strcmp(entry.Name, name) == 0) {
            out = entry.Value;
            return true;
        }
    return false;
}

}  // namespace Engine
