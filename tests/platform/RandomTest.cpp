// The seeded generator: a seed always gives the same values, Range stays in its half-open range and
// reaches both ends, an empty range gives its lower bound.
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

namespace {

using platform::Random;

std::vector<int> Draws(Random& random, int count, int low, int high) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(random.Range(low, high));
    return values;
}

TEST(RandomGenerator, SameSeedGivesTheSameValuesAnotherSeedOthers) {
    Random first(42);
    Random second(42);
    Random other(43);
    const std::vector<int> a = Draws(first, 200, 0, 1000);
    EXPECT_EQ(a, Draws(second, 200, 0, 1000));
    EXPECT_NE(a, Draws(other, 200, 0, 1000));

    Random reseeded(7);
    Draws(reseeded, 50, 0, 7);
    reseeded.Seed(42);
    EXPECT_EQ(a, Draws(reseeded, 200, 0, 1000)) << "Seed starts the sequence over";
}

TEST(RandomGenerator, SeedGivesTheSameValuesOnEveryPlatform) {
    // Recorded once: the generator is our own so that a seed replays the same game with any compiler
    // and standard library; a change here changes every recorded game.
    Random figures(1);
    EXPECT_EQ(Draws(figures, 12, 0, 7), (std::vector<int>{0, 3, 3, 5, 0, 0, 6, 5, 1, 1, 2, 5}));
    Random wide(2024);
    EXPECT_EQ(Draws(wide, 6, -1000000, 1000000),
              (std::vector<int>{988903, 208837, 908803, 452646, 518471, 660625}));
}

struct RangeCase {
    int low;
    int high;
};

void PrintTo(const RangeCase& c, std::ostream* out) { *out << "[" << c.low << ", " << c.high << ")"; }

const RangeCase kRanges[] = {{0, 7}, {0, 2}, {-3, 3}, {10, 11}, {-100, -90}, {0, 4}};

class RandomRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRange, StaysInTheHalfOpenRangeAndReachesEveryValue) {
    const RangeCase& c = GetParam();
    Random random(99);
    std::map<int, int> counts;
    const int draws = 2000 * (c.high - c.low);
    for (int i = 0; i < draws; ++i) {
        const int value = random.Range(c.low, c.high);
        ASSERT_GE(value, c.low);
        ASSERT_LT(value, c.high);
        ++counts[value];
    }
    EXPECT_EQ(counts.size(), static_cast<std::size_t>(c.high - c.low));
    for (const auto& [value, count] : counts) {
        EXPECT_NEAR(count, 2000, 300) << "value " << value << " should come up about evenly";
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRange, ::testing::ValuesIn(kRanges));

TEST(RandomGenerator, EmptyOrReversedRangeGivesItsLowerBound) {
    Random random(5);
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_EQ(random.Range(8, 2), 8);
    EXPECT_EQ(random.Range(0, 0), 0);
    EXPECT_EQ(random.Range(-4, -4), -4);
}

TEST(RandomGenerator, WideRangeDoesNotOverflow) {
    Random random(3);
    for (int i = 0; i < 1000; ++i) {
        const int value = random.Range(INT32_MIN, INT32_MAX);
        ASSERT_LT(value, INT32_MAX);
    }
}

TEST(RandomGenerator, UnitIsInTheHalfOpenUnitInterval) {
    Random random(11);
    for (int i = 0; i < 10000; ++i) {
        const float u = random.Unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
}

}  // namespace
