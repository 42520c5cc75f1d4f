// Mathf.h -- scalar helpers and constants shared by the vector, quaternion and gameplay code.
#pragma once

#include <cassert>
#include <cmath>

namespace Engine {

/// Float helpers. Angles are in degrees unless a name says otherwise.
struct Mathf {
    static constexpr float Pi = 3.14159265358979323846f;
    static constexpr float Deg2Rad = Pi / 180.0f;
    static constexpr float Rad2Deg = 180.0f / Pi;
    /// Lengths below this count as zero, and Approximately uses it as its tolerance.
    static constexpr float Epsilon = 1e-5f;

    static constexpr float Abs(float value) { return value < 0 ? -value : value; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }

    /// `value` limited to [min, max]; min wins if the range is inverted.
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    /// 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float value) { return value >= 0 ? 1.0f : -1.0f; }

    /// From a at t = 0 to b at t = 1; t is clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

    /// Where `value` sits between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    /// Steps `current` toward `target` by at most maxDelta, never overshooting. A negative maxDelta moves away.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    /// `t` wrapped into [0, length). length must be positive.
    static float Repeat(float t, float length) {
        assert(length > 0);
        float wrapped = t - std::floor(t / length) * length;
        // Rounding can land exactly on length (e.g. a tiny negative t); that is the start of the next lap.
        if (wrapped >= length || wrapped < 0) return 0.0f;
        return wrapped;
    }

    /// Bounces t between 0 and length. length must be positive.
    static float PingPong(float t, float length) {
        float wrapped = Repeat(t, length * 2.0f);
        return length - Abs(wrapped - length);
    }

    /// The shortest signed turn from `current` to `target`, in (-180, 180] degrees.
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        return delta > 180.0f ? delta - 360.0f : delta;
    }

    /// Like MoveTowards, but takes the short way round the circle; may return an angle outside [0, 360).
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    /// Eases from `from` to `to` with zero slope at both ends; t is clamped to [0, 1].
    /// Interpolates values (unlike a shader's smoothstep, which maps an edge range to [0, 1]).
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return from + (to - from) * t;
    }

    /// Equal within Epsilon, scaled up for magnitudes above 1 so large values compare relatively.
    static constexpr bool Approximately(float a, float b) {
        return Abs(a - b) <= Epsilon * Max(1.0f, Max(Abs(a), Abs(b)));
    }
};

}  // namespace Engine
