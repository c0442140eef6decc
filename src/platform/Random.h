#pragma once
// The one seeded random generator of the game. Its own algorithm (not a standard-library
// distribution) so that a seed gives the same game on every platform and compiler.
#include <array>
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
    // The generator's whole state, to go on from where another left off (a replay's position);
    // a state of two zeros would give only zeros and is not taken.
    std::array<std::uint64_t, 2> State() const { return {state_[0], state_[1]}; }
    bool SetState(const std::array<std::uint64_t, 2>& state) {
        if (state[0] == 0 && state[1] == 0) return false;
        state_[0] = state[0];
        state_[1] = state[1];
        return true;
    }

private:
    std::uint64_t NextBits();
    std::uint64_t state_[2] = {0, 0};
};

}  // namespace platform
