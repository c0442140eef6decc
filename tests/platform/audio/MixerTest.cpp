// Our mixer: streams rendered block by block as they play, resampled to the output rate for their
// length, scaled by the voices' volumes, summed under a soft limit, cut off without a click.
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::AudioStream;
using platform::Mixer;
using platform::SampleStream;

// What a stream was asked for, readable after the mixer took the stream.
struct Requests {
    std::size_t frames = 0;  // all frames asked for
    std::size_t largest = 0;
    int calls = 0;
};

// `length` samples of `sample(i)` at `rate`, counting what it is asked for.
class ProbeStream : public AudioStream {
public:
    ProbeStream(std::size_t length, int rate, std::function<std::int16_t(std::size_t)> sample, Requests* requests = nullptr)
        : length_(length), rate_(rate), sample_(std::move(sample)), requests_(requests) {}
    std::size_t Render(std::int16_t* out, std::size_t frames) override {
        if (requests_ != nullptr) {
            requests_->frames += frames;
            requests_->largest = std::max(requests_->largest, frames);
            ++requests_->calls;
        }
        std::size_t written = 0;
        for (; written < frames && position_ < length_; ++written) out[written] = sample_(position_++);
        return written;
    }
    int SampleRate() const override { return rate_; }
    double LengthSeconds() const override { return static_cast<double>(length_) / rate_; }

private:
    std::size_t length_;
    int rate_;
    std::function<std::int16_t(std::size_t)> sample_;
    Requests* requests_;
    std::size_t position_ = 0;
};

std::unique_ptr<AudioStream> Constant(std::int16_t value, std::size_t length, int rate = 48000,
                                      Requests* requests = nullptr) {
    return std::make_unique<ProbeStream>(length, rate, [value](std::size_t) { return value; }, requests);
}

// Sample i is i: linear interpolation of a ramp is exact, so every output frame tells its position.
std::unique_ptr<AudioStream> Ramp(std::size_t length, int rate) {
    return std::make_unique<ProbeStream>(length, rate, [](std::size_t i) { return static_cast<std::int16_t>(i); });
}

std::vector<std::int16_t> MixFrames(Mixer& mixer, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames * mixer.Channels()), 12345);
    mixer.Mix(out.data(), frames);
    return out;
}

struct RateCase {
    int streamRate;
    int outputRate;
    int streamSamples;
    int expectedFrames;  // output frames the stream lasts
};

TEST(Mixer, AStreamPlaysForItsLengthAtTheOutputRateAndEndsWithIt) {
    const RateCase cases[] = {
        {48000, 48000, 480, 480},     // same rate
        {22050, 44100, 100, 200},     // twice as many output frames
        {44100, 22050, 100, 50},      // half as many
        {44100, 48000, 441, 480},     // 10 ms either way
        {44100, 48000, 4410, 4800},   // longer than the voice's read-ahead and a mixing chunk
        {48000, 44100, 4800, 4410},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.streamRate << " -> " << c.outputRate << ", " << c.streamSamples);
        Mixer mixer(c.outputRate, 2);
        const int voice = mixer.AddVoice();
        mixer.Play(voice, Ramp(static_cast<std::size_t>(c.streamSamples), c.streamRate));
        EXPECT_TRUE(mixer.IsPlaying(voice));
        const std::vector<std::int16_t> out = MixFrames(mixer, c.expectedFrames - 1);
        EXPECT_TRUE(mixer.IsPlaying(voice)) << "finished a frame early";
        // Frame k is at stream position k * rate ratio, in both channels (the last frame may blend
        // towards the silence after the end).
        const double ratio = static_cast<double>(c.streamRate) / c.outputRate;
        for (int k = 0; k + 1 < c.expectedFrames - 1; ++k) {
            ASSERT_NEAR(out[static_cast<std::size_t>(2 * k)], k * ratio, 1.0) << "frame " << k;
            ASSERT_EQ(out[static_cast<std::size_t>(2 * k)], out[static_cast<std::size_t>(2 * k + 1)]);
        }
        MixFrames(mixer, 1);
        EXPECT_FALSE(mixer.IsPlaying(voice)) << "the call that mixed the last sample ends the voice";
        EXPECT_EQ(MixFrames(mixer, 10), std::vector<std::int16_t>(20, 0)) << "silence after the end";
    }
}

TEST(Mixer, ResamplingKeepsThePitch) {
    // A 1 kHz tone made at 44100 Hz, played at 48000 Hz: a second of output crosses zero 2000 times.
    constexpr double kPi = 3.14159265358979323846;
    Mixer mixer(48000, 1);
    const int voice = mixer.AddVoice();
    mixer.Play(voice, std::make_unique<ProbeStream>(44100 * 2, 44100, [](std::size_t i) {
                   return static_cast<std::int16_t>(std::lround(10000.0 * std::sin(2.0 * kPi * 1000.0 * (i + 0.25) / 44100.0)));
               }));
    const std::vector<std::int16_t> out = MixFrames(mixer, 48000);
    int crossings = 0;
    for (std::size_t i = 1; i < out.size(); ++i) crossings += (out[i - 1] < 0) != (out[i] < 0) ? 1 : 0;
    EXPECT_NEAR(crossings, 2000, 2);
}

TEST(Mixer, StreamsAreRenderedOnlyAsTheyPlayAndTheSameWhateverTheBlocksAskedFor) {
    Requests requests;
    Mixer mixer(48000, 2);
    const int voice = mixer.AddVoice();
    mixer.Play(voice, Constant(1000, 48000 * 10, 48000, &requests));
    EXPECT_EQ(requests.calls, 0) << "nothing is rendered before the output asks for it";
    std::size_t played = 0;
    for (const int frames : {1, 100, 255, 256, 257, 1024, 4000}) {
        MixFrames(mixer, frames);
        played += static_cast<std::size_t>(frames);
        EXPECT_GE(requests.frames, played);
        EXPECT_LE(requests.frames, played + Mixer::kSourceFrames) << "at most one block read ahead";
    }
    EXPECT_LE(requests.largest, Mixer::kSourceFrames);

    // The output does not depend on how the device cuts it into blocks.
    const auto whole = [] {
        Mixer one(48000, 1);
        one.Play(one.AddVoice(), Ramp(3000, 44100));
        return MixFrames(one, 3400);
    }();
    for (const int block : {1, 7, 256, 333}) {
        Mixer cut(48000, 1);
        cut.Play(cut.AddVoice(), Ramp(3000, 44100));
        std::vector<std::int16_t> pieces;
        while (pieces.size() < whole.size()) {
            const std::vector<std::int16_t> piece = MixFrames(cut, std::min<int>(block, static_cast<int>(whole.size() - pieces.size())));
            pieces.insert(pieces.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(pieces, whole) << "blocks of " << block;
    }
}

TEST(Mixer, StopSilencesAVoiceAtOnceWithoutAClick) {
    Requests requests;
    Mixer mixer(48000, 1);
    const int music = mixer.AddVoice();
    const int effects = mixer.AddVoice();
    mixer.Play(music, Constant(5000, 48000, 48000));
    mixer.Play(effects, Constant(10000, 48000, 48000, &requests));
    EXPECT_EQ(MixFrames(mixer, 64), std::vector<std::int16_t>(64, 15000));
    EXPECT_NE(mixer.Stop(effects), nullptr) << "the stream comes back, to be freed outside the lock";
    EXPECT_FALSE(mixer.IsPlaying(effects));
    EXPECT_TRUE(mixer.IsPlaying(music)) << "voices stop on their own";
    const std::size_t renderedAtStop = requests.frames;
    // The cut-off voice falls from where it was to silence over a few milliseconds, never jumping.
    const std::vector<std::int16_t> out = MixFrames(mixer, 48 * 20);
    int previous = 15000;
    for (const std::int16_t sample : out) {
        ASSERT_LE(sample, previous);
        ASSERT_GE(sample, 5000);
        ASSERT_LE(previous - sample, 10000 / 48 + 1) << "a step larger than a 2 ms fall";
        previous = sample;
    }
    EXPECT_EQ(out.back(), 5000) << "the music alone, 20 ms later";
    EXPECT_EQ(requests.frames, renderedAtStop) << "a stopped stream is not rendered";
    EXPECT_EQ(mixer.Stop(effects), nullptr);
}

// With nothing sounding the output is zeros on every channel; a voice stopped while it sounded still
// falls to silence first, and the one that ended by itself leaves none.
TEST(Mixer, NothingSoundingWritesSilenceAfterTheLastCutOffHasFallen) {
    struct SilenceCase {
        const char* name;
        std::function<void(Mixer&, int voice)> before;  // what happens to the one voice first
        bool fallsFirst;                                // a cut-off is still falling
    };
    const SilenceCase cases[] = {
        {"never played", [](Mixer&, int) {}, false},
        {"played to its end", [](Mixer& m, int v) { m.Play(v, Constant(8000, 100)); MixFrames(m, 200); }, false},
        {"stopped while it sounded", [](Mixer& m, int v) { m.Play(v, Constant(8000, 48000)); MixFrames(m, 10); m.Stop(v); }, true},
        {"replaced by nothing", [](Mixer& m, int v) { m.Play(v, Constant(-8000, 48000)); MixFrames(m, 10); m.Play(v, nullptr); }, true},
    };
    for (const SilenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mixer mixer(48000, 2);
        const int voice = mixer.AddVoice();
        c.before(mixer, voice);
        EXPECT_EQ(mixer.Sounding(), c.fallsFirst);
        const std::vector<std::int16_t> tail = MixFrames(mixer, 48 * 40);  // 20 time constants
        if (c.fallsFirst) {
            EXPECT_NE(tail.front(), 0) << "the cut-off voice falls, it does not jump to silence";
            for (std::size_t i = 1; i < tail.size(); ++i) ASSERT_LE(std::abs(tail[i]), std::abs(tail[i - 1]));
        }
        EXPECT_FALSE(mixer.Sounding());
        EXPECT_EQ(MixFrames(mixer, 300), std::vector<std::int16_t>(600, 0)) << "zeros on both channels";
    }
}

TEST(Mixer, PlayingAgainStartsTheNewStreamFromItsStartAndHandsBackTheOld) {
    Mixer mixer(48000, 1);
    const int voice = mixer.AddVoice();
    EXPECT_EQ(mixer.Play(voice, Ramp(1000, 48000)), nullptr);
    MixFrames(mixer, 500);
    const std::unique_ptr<AudioStream> old = mixer.Play(voice, Ramp(1000, 48000));
    ASSERT_NE(old, nullptr);
    const std::vector<std::int16_t> out = MixFrames(mixer, 3);
    // The ramp from 0 again, plus what is left of the cut-off one (about 499, falling).
    EXPECT_NEAR(out[0], 499, 1);
    EXPECT_LT(out[2] - 2, out[0]);
    const std::vector<std::int16_t> later = MixFrames(mixer, 997);
    EXPECT_EQ(later.back(), 999);
}

TEST(Mixer, VolumeScalesAVoiceAndStaysFromStreamToStream) {
    struct Case {
        float volume;
        std::int16_t expected;  // of a stream at 20000
    };
    for (const Case c : {Case{1.0f, 20000}, Case{0.6f, 12000}, Case{0.0f, 0}, Case{2.0f, 20000}, Case{-1.0f, 0}}) {
        SCOPED_TRACE(c.volume);
        Mixer mixer(48000, 2);
        const int voice = mixer.AddVoice();
        mixer.SetVolume(voice, c.volume);
        for (int stream = 0; stream < 2; ++stream) {
            mixer.Play(voice, Constant(20000, 100));
            EXPECT_EQ(MixFrames(mixer, 100), std::vector<std::int16_t>(200, c.expected));
        }
    }
}

TEST(Mixer, ALoudSumIsBentBelowFullScaleAndNeverClipped) {
    struct Case {
        std::int16_t first;
        float firstVolume;
        std::int16_t second;
        std::int16_t low;   // the output lies in [low, high]
        std::int16_t high;
    };
    const Case cases[] = {
        {10000, 1.0f, 12000, 22000, 22000},  // below the knee: untouched
        {23197, 0.6f, 16422, 28000, 32000},  // the music's peak (-3 dBFS) at its volume, an effect's (-6 dBFS)
        {20000, 1.0f, 20000, 23000, 32766},  // twice 0.61 of full scale
        {32767, 1.0f, 32767, 32700, 32766},  // two voices at full scale
        {-32767, 1.0f, -32767, -32766, -32700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " * " << c.firstVolume << " + " << c.second);
        Mixer mixer(48000, 1);
        const int music = mixer.AddVoice();
        const int effects = mixer.AddVoice();
        mixer.SetVolume(music, c.firstVolume);
        mixer.Play(music, Constant(c.first, 100));
        mixer.Play(effects, Constant(c.second, 100));
        const std::int16_t sample = MixFrames(mixer, 1)[0];
        EXPECT_GE(sample, c.low);
        EXPECT_LE(sample, c.high);
    }
    // The bend is smooth: it rises with the sum, never faster than the sum, and stays below full scale.
    float previous = 0.0f;
    for (int step = 1; step <= 2000; ++step) {
        const float sum = static_cast<float>(step) * 0.001f;
        const float level = Mixer::SoftLimit(sum);
        ASSERT_GT(level, previous) << sum;
        ASSERT_LE(level - previous, 0.001f + 1e-6f) << sum;
        ASSERT_LT(level, 1.0f) << sum;
        if (sum <= Mixer::kLimitKnee) {
            ASSERT_EQ(level, sum);
        }
        ASSERT_EQ(Mixer::SoftLimit(-sum), -level);
        previous = level;
    }
}

TEST(Mixer, NoStreamOrAnEmptyOneIsNotPlaying) {
    Mixer mixer(48000, 2);
    const int voice = mixer.AddVoice();
    mixer.Play(voice, Constant(1, 0));
    EXPECT_FALSE(mixer.IsPlaying(voice));
    mixer.Play(voice, nullptr);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(MixFrames(mixer, 4), std::vector<std::int16_t>(8, 0));
}

TEST(Mixer, SamplesInMemoryPlayAsAStreamOverThemUncopied) {
    const auto samples = std::make_shared<const std::vector<std::int16_t>>(std::vector<std::int16_t>{100, 200, 300});
    SampleStream stream(samples, 22050);
    EXPECT_DOUBLE_EQ(stream.LengthSeconds(), 3.0 / 22050);
    std::int16_t out[4] = {};
    EXPECT_EQ(stream.Render(out, 2), 2u);
    EXPECT_EQ(stream.Render(out + 2, 2), 1u) << "fewer at the end";
    EXPECT_EQ(std::vector<std::int16_t>(out, out + 3), *samples);
    EXPECT_EQ(stream.Render(out, 2), 0u);
    EXPECT_EQ(samples.use_count(), 2) << "shared with the stream, not copied";
}

}  // namespace
