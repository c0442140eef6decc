// Our mixer: clips resampled to the output rate for their length, voices summed and clamped.
#include "platform/Mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using platform::Mixer;

Mixer::Samples Constant(std::int16_t value, std::size_t count) {
    return std::make_shared<const std::vector<std::int16_t>>(count, value);
}

std::vector<std::int16_t> MixFrames(Mixer& mixer, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames * mixer.Channels()), 12345);
    mixer.Mix(out.data(), frames);
    return out;
}

struct RateCase {
    int clipRate;
    int outputRate;
    int clipSamples;
    int expectedFrames;  // output frames the clip lasts
};

TEST(Mixer, AClipPlaysForItsLengthAtTheDeviceRate) {
    const RateCase cases[] = {
        {48000, 48000, 480, 480},   // same rate
        {22050, 44100, 100, 200},   // twice as many output frames
        {44100, 22050, 100, 50},    // half as many
        {44100, 48000, 441, 480},   // 10 ms either way
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " -> " << c.outputRate);
        Mixer mixer(c.outputRate, 2);
        const int voice = mixer.AddVoice();
        mixer.Play(voice, Constant(1000, static_cast<std::size_t>(c.clipSamples)), c.clipRate);
        EXPECT_TRUE(mixer.IsPlaying(voice));
        const std::vector<std::int16_t> out = MixFrames(mixer, c.expectedFrames - 1);
        EXPECT_TRUE(mixer.IsPlaying(voice)) << "finished a frame early";
        // A constant clip stays constant through the resampling, in both channels (the last
        // frame may blend towards silence).
        for (std::size_t i = 0; i + 2 < out.size(); ++i) ASSERT_NEAR(out[i], 1000, 1) << "sample " << i;
        const std::vector<std::int16_t> rest = MixFrames(mixer, 10);
        EXPECT_FALSE(mixer.IsPlaying(voice));
        EXPECT_EQ(rest.back(), 0);  // silence after the end
    }
}

TEST(Mixer, VoicesAreSummedClampedAndStoppedOnTheirOwn) {
    Mixer mixer(48000, 1);
    const int music = mixer.AddVoice();
    const int effects = mixer.AddVoice();
    mixer.Play(music, Constant(20000, 1000), 48000);
    mixer.Play(effects, Constant(20000, 1000), 48000);
    EXPECT_EQ(MixFrames(mixer, 4), (std::vector<std::int16_t>(4, 32767)));  // clamped, not wrapped round
    mixer.Stop(effects);
    EXPECT_FALSE(mixer.IsPlaying(effects));
    EXPECT_TRUE(mixer.IsPlaying(music));
    EXPECT_EQ(MixFrames(mixer, 4), (std::vector<std::int16_t>(4, 20000)));
    mixer.Play(music, Constant(-3000, 6), 48000);  // playing again starts the new clip from its start
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<std::int16_t>(2, -3000)));
}

TEST(Mixer, AnEmptyClipIsNotPlaying) {
    Mixer mixer(48000, 2);
    const int voice = mixer.AddVoice();
    mixer.Play(voice, Constant(1, 0), 48000);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    mixer.Play(voice, nullptr, 48000);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

}  // namespace
