/*
 * Produces the random sequence from 128 bits of state. Seed fills the state, NextBits advances it,
 * and Range and Unit each shape its output, so the order of calls decides which value a caller
 * gets.
 */
#include "platform/Random.h"

namespace platform {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    // SplitMix moves `seed` on at each call, so the two words come from different inputs and
    // cannot both be zero, a state the generator would never leave.
    state_[0] = SplitMix(seed);
    state_[1] = SplitMix(seed);
}

std::uint64_t Random::NextBits() {  // xoroshiro128+
    const std::uint64_t s0 = state_[0];
    std::uint64_t s1 = state_[1];
    const std::uint64_t result = s0 + s1;
    s1 ^= s0;
    state_[0] = RotateLeft(s0, 24) ^ s1 ^ (s1 << 16);
    state_[1] = RotateLeft(s1, 37);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    // For a span of 10 the limit ends in ...610, so the six highest values are drawn again.
    std::uint64_t bits = NextBits();
    while (bits >= limit) bits = NextBits();
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(bits % span));
}

// The top 24 bits fit a float exactly; the largest result is (2^24 - 1) / 2^24, still below 1.
float Random::Unit() { return static_cast<float>(NextBits() >> 40) / static_cast<float>(1ull << 24); }

}  // namespace platform
