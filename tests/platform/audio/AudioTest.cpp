// Audio sources over the silent output in game time: a streamed clip plays for its length without a
// sample of it being made, and a source's volume reaches the output it plays on.
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Engine.h"

namespace {

using platform::AudioClip;
using platform::AudioSource;

// The counts live outside the stream because each opening hands its stream away as a unique_ptr.
// The clip's opener and its streams hold a reference to them, so they must outlive both uses.
struct Opened {
    int opens = 0;
    int renders = 0;
    int rate = 0;
};

// A stream that only knows its length, counting what is asked of it.
class LengthOnly : public platform::AudioStream {
public:
    LengthOnly(Opened& opened, double seconds) : opened_(opened), seconds_(seconds) {}
    // Writes no samples and reports none written; the count is what lets a test show that nobody
    // asked for sound.
    std::size_t Render(std::int16_t* /*out*/, std::size_t /*frames*/) override {
        ++opened_.renders;
        return 0;
    }
    int SampleRate() const override { return 44100; }
    double LengthSeconds() const override { return seconds_; }

private:
    Opened& opened_;
    double seconds_;
};

// The lambda runs only when the clip is opened, after this function has returned, so it copies
// seconds but refers to the caller's opened.
AudioClip StreamedClip(Opened& opened, double seconds) {
    return AudioClip::Streamed("track", [&opened, seconds](int rate) {
        ++opened.opens;
        opened.rate = rate;
        return std::make_unique<LengthOnly>(opened, seconds);
    });
}

class GameTimeAudio : public ::testing::Test {
protected:
    // No audio output is put into the services. The source is added before Start, and the body
    // assigns it after the member initialisers have run, so the nullptr default does not overwrite
    // it.
    GameTimeAudio() : engine(platform::EngineServices{}, 1) {
        source = &engine.GetScene().CreateObject("Music").AddComponent<AudioSource>();
        engine.Start();
    }
    platform::Engine engine;
    AudioSource* source = nullptr;
};

TEST_F(GameTimeAudio, AStreamedClipPlaysForItsLengthAndIsOpenedOnlyToLearnIt) {
    Opened opened;
    const AudioClip clip = StreamedClip(opened, 2.5);
    EXPECT_EQ(opened.opens, 0) << "a clip opens nothing until it plays";
    engine.RunFrame(0.5f);
    source->SetClip(&clip);
    source->Play();  // at 0.5 s: until 3 s
    EXPECT_EQ(opened.opens, 1);
    struct Step {
        float seconds;
        bool playing;  // after the frame
    };
    // The clip runs from 0.5 s to 3 s. The frames end at 1.5, 2.99, 3.01 and 4.01 s, so the second
    // and third lie just either side of its end, and the last shows that it does not start again.
    for (const Step step : {Step{1.0f, true}, Step{1.49f, true}, Step{0.02f, false}, Step{1.0f, false}}) {
        engine.RunFrame(step.seconds);
        EXPECT_EQ(source->IsPlaying(), step.playing) << "at " << engine.Clock().time << " s";
    }
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "a fresh stream from the start each time";
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(opened.opens, 2);
    EXPECT_EQ(opened.renders, 0) << "nothing is rendered in game time";
    EXPECT_EQ(opened.rate, platform::GameTimeAudioOutput::kOpenRate);
}

TEST_F(GameTimeAudio, AClipWithNothingToPlayIsNotPlaying) {
    const AudioClip empty = AudioClip::FromSamples("empty", std::make_shared<const std::vector<std::int16_t>>(), 44100);
    // A null opener leaves no stream to get, whereas the empty clip has a stream's rate but zero
    // samples.
    const AudioClip unopenable = AudioClip::Streamed("none", nullptr);
    for (const AudioClip* clip : {&empty, &unopenable}) {
        source->SetClip(clip);
        source->Play();
        EXPECT_FALSE(source->IsPlaying()) << clip->name;
    }
}

// An output that remembers the volumes it was given.
class VolumeOutput : public platform::GameTimeAudioOutput {
public:
    using GameTimeAudioOutput::GameTimeAudioOutput;
    // Records the call without passing it to the base class, so the list keeps every call in
    // order.
    void SetVolume(int voice, float volume) override { volumes.push_back({voice, volume}); }
    std::vector<std::pair<int, float>> volumes;
};

TEST(AudioSourceVolume, ASourcesVolumeIsHeldToItsRangeAndReachesItsVoiceFromCreationOn) {
    // Clock and output are declared before the engine, which holds a pointer to the output, so
    // they are destroyed after it.
    platform::FrameClock clock;
    VolumeOutput output(clock);
    platform::EngineServices services;
    services.audio = &output;
    platform::Engine engine(services, 1);
    auto& effects = engine.GetScene().CreateObject("Effects").AddComponent<AudioSource>();
    auto& music = engine.GetScene().CreateObject("Music").AddComponent<AudioSource>();
    EXPECT_EQ(effects.Volume(), 1.0f) << "the clips as they are made";
    music.SetVolume(0.6f);  // set in the scene, before the voices exist
    engine.Start();
    // Voice 0 is effects and voice 1 music, in order of creation. Each gets exactly one call, with
    // the volume held at Start.
    EXPECT_EQ(output.volumes, (std::vector<std::pair<int, float>>{{0, 1.0f}, {1, 0.6f}}));
    // With the start-up entries gone, back() below can only be a volume sent by SetVolume.
    output.volumes.clear();
    for (const auto& [asked, held] : {std::pair{0.25f, 0.25f}, std::pair{1.5f, 1.0f}, std::pair{-0.5f, 0.0f}}) {
        music.SetVolume(asked);
        EXPECT_EQ(music.Volume(), held);
        EXPECT_EQ(output.volumes.back(), (std::pair<int, float>{1, held}));
    }
}

}  // namespace
