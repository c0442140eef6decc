/*
 * Synthesizes two sets of sound effects and checks the PCM clips against limits for number,
 * length, level and shape. Limits that differ between the sets sit in a table whose rows carry a
 * function pointer, so the parameterized tests run the same checks on both. Each test synthesizes
 * its clips anew and shares nothing with the others, so they can run in any order.
 */
#include "content/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using content::PcmClip;

constexpr double kFullScale = 32767.0;

// The count and length limits are inclusive. The peak target is in decibels relative to full scale
// and is met within 1 dB.
struct EffectSet {
    const char* label;
    std::vector<PcmClip> (*synthesize)();
    std::size_t minCount;
    std::size_t maxCount;
    float minSeconds;
    float maxSeconds;
    double peakDecibels;
};

void PrintTo(const EffectSet& set, std::ostream* out) { *out << set.label; }

const EffectSet kEffectSets[] = {
    {"general", &content::SynthesizeGeneralEffects, 4, 6, 0.040f, 0.110f, -6.0},
    {"row_clear", &content::SynthesizeRowClearEffects, 2, 3, 0.300f, 0.600f, -6.0},
};

// Truncates to whole samples: at 44100 Hz, 0.002 s is 88 samples and 0.0005 s is 22.
int SamplesIn(const PcmClip& clip, double seconds) { return static_cast<int>(clip.sampleRate * seconds); }

// Largest magnitude among samples [first, last).
int PeakBetween(const PcmClip& clip, int first, int last) {
    int peak = 0;
    // The range is cut to the clip, so a caller may pass a start below zero, as happens when a
    // tail is longer than the clip. A range with nothing in it gives 0.
    for (int i = std::max(first, 0); i < std::min(last, static_cast<int>(clip.samples.size())); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
    }
    return peak;
}

int Peak(const PcmClip& clip) { return PeakBetween(clip, 0, static_cast<int>(clip.samples.size())); }

double Mean(const PcmClip& clip) {
    double sum = 0.0;
    for (const auto sample : clip.samples) {
        sum += sample;
    }
    return clip.samples.empty() ? 0.0 : sum / static_cast<double>(clip.samples.size());
}

class EffectSetTest : public ::testing::TestWithParam<EffectSet> {};

TEST_P(EffectSetTest, ClipCountAndLengthsAreInRange) {
    const EffectSet& set = GetParam();
    const std::vector<PcmClip> clips = set.synthesize();
    EXPECT_GE(clips.size(), set.minCount);
    EXPECT_LE(clips.size(), set.maxCount);
    for (const PcmClip& clip : clips) {
        SCOPED_TRACE(clip.name);
        EXPECT_EQ(clip.sampleRate, 44100);
        EXPECT_GE(clip.LengthSeconds(), set.minSeconds);
        EXPECT_LE(clip.LengthSeconds(), set.maxSeconds);
    }
}

TEST_P(EffectSetTest, PeakIsNearTargetWithoutReachingFullScale) {
    const EffectSet& set = GetParam();
    for (const PcmClip& clip : set.synthesize()) {
        SCOPED_TRACE(clip.name);
        const int peak = Peak(clip);
        // A silent clip has to stop here, since the logarithm of zero is minus infinity.
        ASSERT_GT(peak, 0);
        // For a target of -6 dB, one decibel either way allows peaks from about 14640 to 18420.
        EXPECT_NEAR(20.0 * std::log10(peak / kFullScale), set.peakDecibels, 1.0);
        EXPECT_LT(peak, 32767);
    }
}

TEST_P(EffectSetTest, ClipsStartAndEndSilentWithoutDcOffset) {
    const EffectSet& set = GetParam();
    for (const PcmClip& clip : set.synthesize()) {
        SCOPED_TRACE(clip.name);
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_LE(std::abs(clip.samples.front()), 4);
        EXPECT_LE(std::abs(clip.samples.back()), 4);
        // The tail fades out: the last 2 ms stay far below the clip's peak.
        const int size = static_cast<int>(clip.samples.size());
        // The division is in whole numbers: a peak of 16422 (-6 dB) allows at most 327 in the last
        // 88 samples.
        EXPECT_LT(PeakBetween(clip, size - SamplesIn(clip, 0.002), size), Peak(clip) / 50);
        // A mean of a thousandth of full scale is about 33 sample steps.
        EXPECT_LT(std::abs(Mean(clip)), kFullScale * 0.001);
    }
}

TEST_P(EffectSetTest, SynthesisIsDeterministic) {
    const EffectSet& set = GetParam();
    const std::vector<PcmClip> first = set.synthesize();
    const std::vector<PcmClip> second = set.synthesize();
    // The loop indexes both lists by the first one's size, so unequal sizes must end the test
    // here.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(first[i].name);
        EXPECT_EQ(first[i].name, second[i].name);
        EXPECT_EQ(first[i].samples, second[i].samples);
    }
}

INSTANTIATE_TEST_SUITE_P(SoundSynth, EffectSetTest, ::testing::ValuesIn(kEffectSets),
                         [](const ::testing::TestParamInfo<EffectSet>& paramInfo) {
                             return std::string(paramInfo.param.label);
                         });

// The general effects play on every move, so they must neither snap on nor linger.
TEST(SoundSynthTest, GeneralEffectsRiseGentlyAndDecayQuickly) {
    for (const PcmClip& clip : content::SynthesizeGeneralEffects()) {
        SCOPED_TRACE(clip.name);
        const int size = static_cast<int>(clip.samples.size());
        const int peak = Peak(clip);
        // With a peak of 16422, the first 22 samples must stay below 4926.
        EXPECT_LT(PeakBetween(clip, 0, SamplesIn(clip, 0.0005)), peak * 3 / 10);
        // The last quarter of the clip must stay below a tenth of the peak, a limit that scales
        // with the clip's length and level.
        EXPECT_LT(PeakBetween(clip, size * 3 / 4, size), peak / 10);
    }
}

TEST(SoundSynthTest, NamesAreUniqueAcrossBothSets) {
    // The set outlives both loops, so a name used in one effect set and again in the other is
    // caught as well.
    std::set<std::string> names;
    for (const EffectSet& set : kEffectSets) {
        for (const PcmClip& clip : set.synthesize()) {
            EXPECT_FALSE(clip.name.empty());
            // insert reports false in second when the name is already there.
            EXPECT_TRUE(names.insert(clip.name).second) << "duplicate name " << clip.name;
        }
    }
}

}  // namespace
