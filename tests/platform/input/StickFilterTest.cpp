// A stick as four directions: the dead zone, the hysteresis about the threshold, and turning only to
// a clearly nearer direction.
#include "platform/input/StickFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::StickDirection;
using platform::StickFilter;

// Positive y is Down and negative y is Up, as the "each way" case shows.
struct StickStep {
    float x;
    float y;
    StickDirection expected;
};

struct StickCase {
    const char* what;
    std::vector<StickStep> steps;
};

TEST(StickFilter, TakesADirectionPastTheThresholdAndKeepsItUntilBackInTheMiddle) {
    constexpr auto None = StickDirection::None;
    constexpr auto Left = StickDirection::Left;
    constexpr auto Right = StickDirection::Right;
    constexpr auto Up = StickDirection::Up;
    constexpr auto Down = StickDirection::Down;
    // The numbers bracket the filter's limits. From None, -0.45 is too little and exactly -0.5
    // takes Left; once held, -0.31 keeps Left and -0.29 drops it. To turn, the other axis must
    // lead clearly: with Down held at y 0.6, x 0.8 is not enough but 0.95 is. A flick from -0.9 to
    // 0.9 goes from Left to Right without a None between.
    const StickCase cases[] = {
        {"resting off centre is the dead zone", {{0.2f, 0.1f, None}, {-0.45f, 0.0f, None}, {0.0f, 0.49f, None}}},
        {"each way", {{-0.6f, 0.0f, Left}, {0.0f, 0.0f, None}, {0.7f, 0.1f, Right}, {0.1f, 0.0f, None},
                      {0.0f, 0.9f, Down}, {0.0f, 0.2f, None}, {0.0f, -0.8f, Up}}},
        {"wobbling about the threshold does not chatter",
         {{-0.55f, 0.0f, Left}, {-0.45f, 0.0f, Left}, {-0.52f, 0.0f, Left}, {-0.31f, 0.0f, Left},
          {-0.29f, 0.0f, None}, {-0.45f, 0.0f, None}, {-0.5f, 0.0f, Left}}},
        {"a sloppy push down stays down", {{0.1f, 0.6f, Down}, {0.45f, 0.6f, Down}, {0.6f, 0.6f, Down},
                                           {0.8f, 0.6f, Down}}},
        {"held, a clearly other direction takes over", {{0.1f, 0.6f, Down}, {0.95f, 0.6f, Right}, {0.6f, 0.8f, Right},
                                                         {0.4f, 0.8f, Down}}},
        {"flicked across in one step", {{-0.9f, 0.0f, Left}, {0.9f, 0.0f, Right}}},
        {"diagonal from the middle: the nearer axis", {{-0.6f, 0.59f, Left}, {0.0f, 0.0f, None}, {-0.59f, 0.6f, Down}}},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The filter remembers its direction from one update to the next, so each case gets a
        // fresh one, while the steps within a case depend on their order.
        StickFilter stick;
        for (const StickStep& step : c.steps) {
            EXPECT_EQ(stick.Update(step.x, step.y), step.expected) << "at " << step.x << ", " << step.y;
        }
    }
}

}  // namespace
