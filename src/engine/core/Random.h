// Random.h -- the engine's global random generator: seeded once, the same sequence on every machine.
#pragma once

#include <cstdint>

namespace Engine {

/// A xoshiro256** generator behind static calls, so that game code draws from one seeded stream and a
/// run with the same seed and input repeats exactly. Main thread only.
class Random {
public:
    static void InitState(uint64_t seed);
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// A float in [0, 1].
    static float Value();
    /// 64 raw bits.
    static uint64_t NextBits();
};

}  // namespace Engine
