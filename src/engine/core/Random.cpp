// Random.cpp -- xoshiro256** seeded through splitmix64; ranges without modulo bias.
#include "engine/core/Random.h"

namespace Engine {

namespace {

// Keeps one process-wide generator state and derives integers and floats from its raw 64-bit
// output. Every draw advances that shared state, so the order of calls decides the values, and
// InitState restarts the sequence.
struct State {
    uint64_t s[4];
};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

State Seeded(uint64_t seed) {
    State state;
    // SplitMix advances seed by reference, so the four words differ and cannot all be zero, a
    // state xoshiro would never leave.
    for (uint64_t& word : state.s) word = SplitMix(seed);
    return state;
}

State& Generator() {
    static State state = Seeded(0x6772617061656Cull);
    return state;
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::InitState(uint64_t seed) { Generator() = Seeded(seed); }

uint64_t Random::NextBits() {
    uint64_t* s = Generator().s;
    const uint64_t result = Rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the difference of two ints can overflow int. With span 10, UINT64_MAX %
    // 10 is 5, so the top five values are redrawn.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t bits;
    do bits = NextBits();
    while (bits >= limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(bits % span));
}

// 24 bits convert to float exactly; dividing by 2^24 - 1 makes 1 reachable.
float Random::Value() { return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace Engine
