// The live loops' pace: frames at the game's frame period, input run in the first look after it in
// the place of the frame due next, never more frames than the frame rate gives.
#include "platform/scene/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using platform::FramePacer;

constexpr double kPeriod = 1.0 / 30.0;
constexpr double kAnimationFrame = 1.0 / 60.0;

// The loop looks at `looks` (seconds, in order; the browser's animation frames, the desktop's
// wake-ups) and runs a frame when the pacer says so; `inputs` arrive at their times and wait for
// the next frame. The frames' times, in animation frames or milliseconds as the case reads.
std::vector<double> FramesAt(FramePacer pacer, const std::vector<double>& looks, const std::vector<double>& inputs) {
    std::vector<double> frames;
    double lastFrame = -1.0;
    for (const double now : looks) {
        bool waiting = false;
        for (const double input : inputs) waiting = waiting || (input > lastFrame && input <= now);
        if (!pacer.Due(now, kPeriod, waiting)) continue;
        pacer.Ran(now, kPeriod);
        lastFrame = now;
        frames.push_back(now);
    }
    return frames;
}

std::vector<double> AnimationFrames(int count) {
    std::vector<double> looks;
    for (int i = 0; i < count; ++i) looks.push_back(i * kAnimationFrame);
    return looks;
}

// In animation frames (rounded), for reading the cases.
std::vector<int> InAnimationFrames(const std::vector<double>& times) {
    std::vector<int> frames;
    for (const double t : times) frames.push_back(static_cast<int>(std::lround(t / kAnimationFrame)));
    return frames;
}

struct BrowserCase {
    const char* label;
    std::vector<double> inputs;  // in animation frames: 3.5 arrives between the 4th and the 5th
    std::vector<int> frames;     // the animation frames that run a game frame
};

void PrintTo(const BrowserCase& c, std::ostream* out) { *out << c.label; }

class BrowserPace : public testing::TestWithParam<BrowserCase> {};

TEST_P(BrowserPace, RunsTheFramesItShould) {
    std::vector<double> inputs;
    for (const double at : GetParam().inputs) inputs.push_back(at * kAnimationFrame);
    const std::vector<double> frames = FramesAt(FramePacer(0.1, false), AnimationFrames(13), inputs);
    EXPECT_EQ(InAnimationFrames(frames), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserPace,
    testing::Values(
        BrowserCase{"no input: every second animation frame", {}, {0, 2, 4, 6, 8, 10, 12}},
        BrowserCase{"input just after a frame: the next animation frame, and the one it took is skipped", {2.1}, {0, 2, 3, 6, 8, 10, 12}},
        BrowserCase{"input just before a frame that is due anyway: that frame", {3.9}, {0, 2, 4, 6, 8, 10, 12}},
        BrowserCase{"input at every animation frame: one frame ahead at most, 30 a second",
                    {0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5}, {0, 1, 2, 4, 6, 8, 10, 12}},
        BrowserCase{"two inputs in one gap: one frame runs both", {2.2, 2.6}, {0, 2, 3, 6, 8, 10, 12}},
        BrowserCase{"a second input soon after the first waits for the frame the first one took", {2.1, 3.2},
                    {0, 2, 3, 4, 8, 10, 12}}));

TEST(FramePacer, TheDesktopRunsInputAtOnceAndKeepsItsGrid) {
    // Looks every tenth of a millisecond, as the desktop wakes for each event and at each frame's time.
    std::vector<double> looks;
    for (int tenth = 0; tenth <= 2000; ++tenth) looks.push_back(tenth / 10000.0);
    const auto milliseconds = [](const std::vector<double>& times) {
        std::vector<long> ms;
        for (const double t : times) ms.push_back(std::lround(t * 1000.0));
        return ms;
    };
    EXPECT_EQ(milliseconds(FramesAt(FramePacer(0.0, true), looks, {})), (std::vector<long>{0, 33, 67, 100, 133, 167, 200}));
    // An input at 40 ms runs then, in the place of the frame of 67 ms; the grid goes on.
    EXPECT_EQ(milliseconds(FramesAt(FramePacer(0.0, true), looks, {0.04005})),
              (std::vector<long>{0, 33, 40, 100, 133, 167, 200}));
}

TEST(FramePacer, InputAtEveryLookNeverRunsMoreFramesThanTheFrameRateGives) {
    for (const bool grid : {false, true}) {
        SCOPED_TRACE(grid ? "the desktop's grid" : "the browser's animation frames");
        std::vector<double> looks;
        std::vector<double> inputs;
        for (int i = 0; i < 2000; ++i) {
            looks.push_back(i * 0.001 + 0.0004 * (i % 3));
            inputs.push_back(i * 0.001);
        }
        const std::vector<double> frames = FramesAt(FramePacer(grid ? 0.0 : 0.1, grid), looks, inputs);
        EXPECT_LE(frames.size(), static_cast<std::size_t>(2.0 / kPeriod) + 2);
        EXPECT_GE(frames.size(), static_cast<std::size_t>(2.0 / kPeriod) - 1);
        for (std::size_t i = 2; i < frames.size(); ++i) {
            EXPECT_GT(frames[i] - frames[i - 2], kPeriod * 0.8) << "three frames within a period, at " << frames[i];
        }
    }
}

TEST(FramePacer, StepsAddUpToTheTimeThatPassedAndARestartHasNone) {
    FramePacer pacer(0.1, false);
    EXPECT_FALSE(pacer.Ran(1.0, kPeriod).has_value()) << "the first frame has no frame before it";
    EXPECT_NEAR(*pacer.Ran(1.01, kPeriod), 0.01, 1e-9) << "an input frame's step";
    EXPECT_FALSE(pacer.Due(1.05, kPeriod, false)) << "the frame the input frame took is not run again";
    EXPECT_NEAR(*pacer.NextDue(kPeriod, false), 1.0 + 2 * kPeriod - 0.1 * kPeriod, 1e-9) << "the frame after the one it took";
    EXPECT_NEAR(*pacer.NextDue(kPeriod, true), 1.0 + kPeriod - 0.1 * kPeriod, 1e-9)
        << "more input: as soon as the frame the first input took was due";
    EXPECT_TRUE(pacer.Due(1.064, kPeriod, false));
    EXPECT_NEAR(*pacer.Ran(1.064, kPeriod), 0.054, 1e-9);
    pacer.Restart();
    EXPECT_TRUE(pacer.Due(1.07, kPeriod, false));
    EXPECT_FALSE(pacer.Ran(1.07, kPeriod).has_value());
    pacer.RanElsewhere(2.0);
    EXPECT_FALSE(pacer.Due(2.01, kPeriod, false));
    EXPECT_TRUE(pacer.Due(2.01, kPeriod, true));
}

// What both live loops run: the step of each frame due, a stall kept from becoming a leap.
TEST(FramePacer, AFrameDueRunsItsStepWithinTheLongestStep) {
    struct Look {
        double now;
        bool inputWaiting;
        std::optional<float> step;  // none: no frame runs
    };
    const float first = 0.02f;
    const Look looks[] = {
        {1.0, false, first},                                     // the first frame: the loop's first step
        {1.01, false, std::nullopt},                             // before its period
        {1.0 + kPeriod, false, static_cast<float>(kPeriod)},     // a period later
        {1.0 + kPeriod + 0.005, true, 0.005f},                   // input at once
        {5.0, false, FramePacer::kLongestStep},                  // after a stall
    };
    FramePacer pacer(0.0, true);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.now);
        const std::optional<float> step = pacer.Step(look.now, kPeriod, look.inputWaiting, first);
        ASSERT_EQ(step.has_value(), look.step.has_value());
        if (step) {
            EXPECT_NEAR(*step, *look.step, 1e-6);
        }
    }
    EXPECT_DOUBLE_EQ(FramePacer::PeriodOf(30), 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(FramePacer::PeriodOf(-1), 1.0 / 60.0) << "a game that sets no frame rate";
    EXPECT_DOUBLE_EQ(FramePacer::PeriodOf(0), 1.0 / 60.0);
}

}  // namespace
