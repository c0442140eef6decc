#pragma once
// The one seeded random generator of the game. Its own algorithm (not a standard-library
// distribution) so that a seed gives the same game on every platform and compiler.
#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }

    void Seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    float Unit();

private:
    std::uint64_t NextBits();
    std::uint64_t state_[2] = {0, 0};
};

}  // namespace platform
