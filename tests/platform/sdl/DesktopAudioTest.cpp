// The desktop's sound: the device our mixer plays on, and silence when there is none.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/sdl/SdlTestSupport.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/StderrFilter.h"

namespace {

using platform::AudioClip;
using platform::SampleStream;

// The arguments change places on the way to the vector's (count, value) constructor. Both are
// integers, so a mix-up would still compile and give a buffer of the wrong length.
SampleStream::Samples Constant(std::int16_t value, std::size_t count) {
    return std::make_shared<const std::vector<std::int16_t>>(count, value);
}

AudioClip ClipOf(SampleStream::Samples samples, int rate) { return AudioClip::FromSamples("beep", std::move(samples), rate); }

// Where a streamed clip was opened and rendered, and at what rate it was asked for.
struct StreamWatch {
    // Written by the clip's opener, which runs once per opening, so after several openings it
    // holds the latest one.
    std::thread::id openedOn;
    int openedAt = 0;
    // The render counts are atomic because the audio thread raises them while the test thread
    // reads them.
    std::atomic<int> renders{0};
    std::atomic<int> rendersOnGameThread{0};
    // Taken when the watch is constructed, so a watch has to be created on the thread that will
    // count as the game thread.
    std::thread::id gameThread = std::this_thread::get_id();
};

// A quiet tone of `seconds` at the rate it is opened at, telling `watch` where it is rendered.
class WatchedStream : public platform::AudioStream {
public:
    // The length is fixed in whole frames at the opening rate: 30 seconds at 48000 gives 1,440,000
    // frames. The watch is held by reference and has to outlive the stream.
    WatchedStream(StreamWatch& watch, int rate, double seconds)
        : watch_(watch), rate_(rate), length_(static_cast<std::size_t>(seconds * rate)) {}
    std::size_t Render(std::int16_t* out, std::size_t frames) override {
        ++watch_.renders;
        if (std::this_thread::get_id() == watch_.gameThread) ++watch_.rendersOnGameThread;
        // position_ never passes length_, so the unsigned subtraction cannot wrap. The last block
        // comes back short, and a call after the end returns 0.
        const std::size_t count = std::min(frames, length_ - position_);
        // The sign flips every 24 frames, making a square wave of 48 frames. position_ carries
        // over between calls, so the wave continues smoothly whatever block sizes are asked for.
        for (std::size_t i = 0; i < count; ++i, ++position_) out[i] = (position_ / 24) % 2 == 0 ? 800 : -800;
        return count;
    }
    int SampleRate() const override { return rate_; }
    double LengthSeconds() const override { return static_cast<double>(length_) / rate_; }

private:
    StreamWatch& watch_;
    int rate_;
    std::size_t length_;
    std::size_t position_ = 0;
};

AudioClip WatchedClip(StreamWatch& watch, double seconds) {
    // The opener captures the watch by reference but the seconds by value, so the clip may outlive
    // this call but not the watch.
    return AudioClip::Streamed("watched", [&watch, seconds](int rate) {
        watch.openedOn = std::this_thread::get_id();
        watch.openedAt = rate;
        return std::make_unique<WatchedStream>(watch, rate, seconds);
    });
}

// Waits (a liveness bound, not a measure of speed) for the device to play the clip out.
bool FinishesWithin(const platform::AudioOutput& output, int voice, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (output.IsPlaying(voice) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asks again instead of reporting which condition ended the loop, so a clip that finishes
    // right at the limit still counts as finished.
    return !output.IsPlaying(voice);
}

TEST(DesktopAudio, NoAudioDeviceMeansNoOutputAndAReasonNotACrash) {
    sdltest::SetTestDrivers();
    // SDL reads this variable when its audio starts, so it has to be set before Open; the final 1
    // replaces any value already there.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    const auto output = platform::sdl::SdlAudioOutput::Open(error);
    EXPECT_EQ(output, nullptr);
    EXPECT_FALSE(error.empty());
    // The game then plays in game time, silently, as the headless runs do.
    platform::Engine engine(platform::EngineServices{}, 1);
    auto& source = engine.GetScene().CreateObject("Effects").AddComponent<platform::AudioSource>();
    engine.Start();
    const platform::AudioClip clip = ClipOf(Constant(100, 4410), 44100);  // 0.1 s
    source.SetClip(&clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    // Four frames of 1/30 s make about 0.133 s, past the clip's 0.1 s. Three would land on the end
    // itself and hang on rounding.
    for (int i = 0; i < 4; ++i) engine.RunFrame(1.0f / 30.0f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST(DesktopAudio, TheDeviceIsPlayingUntilTheClipHasBeenPlayedOut) {
    sdltest::SetTestDrivers();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    const auto output = platform::sdl::SdlAudioOutput::Open(error);
    ASSERT_NE(output, nullptr) << error;
    const int effects = output->CreateVoice();
    const int music = output->CreateVoice();
    const platform::AudioClip clip = ClipOf(Constant(100, 2205), 22050);  // 0.1 s
    output->Play(effects, clip);
    EXPECT_TRUE(output->IsPlaying(effects));
    EXPECT_FALSE(output->IsPlaying(music));
    EXPECT_TRUE(FinishesWithin(*output, effects, std::chrono::seconds(10)));
    output->Play(music, clip);
    // Stopped straight after starting, with no wait: the voice has to report silence at once, not
    // when the device next asks for sound.
    output->Stop(music);
    EXPECT_FALSE(output->IsPlaying(music));
}

TEST(DesktopAudio, WhatIsPlayedReachesTheDevice) {
    sdltest::SetTestDrivers();
    // The process id keeps test processes running side by side from writing to the same file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("stackfall-audio-" + std::to_string(::getpid()) + ".raw");
    // SDL's disk driver writes the mixed sound as raw bytes to the file named by
    // SDL_DISKAUDIOFILE.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        // The block destroys the output before the file is read back.
        std::string error;
        const auto output = platform::sdl::SdlAudioOutput::Open(error);
        ASSERT_NE(output, nullptr) << error;
        const int voice = output->CreateVoice();
        // The clip is a temporary, gone when this statement ends, so the voice has to play on
        // without the AudioClip object.
        output->Play(voice, ClipOf(Constant(4321, 4800), 48000));
        ASSERT_TRUE(FinishesWithin(*output, voice, std::chrono::seconds(10)));
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    std::size_t loud = 0;
    // Steps by one 16-bit sample; the i + 1 bound copes with an empty file and ignores an odd last
    // byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, &bytes[i], 2);
        // Allows a rounding error of 2 either way, so 4319 to 4323 count and the silence around
        // the clip does not.
        if (std::abs(sample - 4321) <= 2) ++loud;
    }
    EXPECT_GE(loud, 4800u) << bytes.size() << " bytes written";  // every frame, in every channel
}

TEST(DesktopAudio, AStreamedClipIsOpenedOnTheGameThreadAndRenderedOnlyOnTheAudioThread) {
    sdltest::SetTestDrivers();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StreamWatch watch;  // outlives the device, which may render the stream to the end
    std::string error;
    const auto output = platform::sdl::SdlAudioOutput::Open(error);
    ASSERT_NE(output, nullptr) << error;
    const int music = output->CreateVoice();
    const AudioClip clip = WatchedClip(watch, 0.2);
    output->Play(music, clip);
    EXPECT_EQ(watch.openedOn, std::this_thread::get_id());
    EXPECT_EQ(watch.openedAt, output->DeviceRate()) << "made at the device's rate: nothing to resample";
    EXPECT_TRUE(output->IsPlaying(music));
    ASSERT_TRUE(FinishesWithin(*output, music, std::chrono::seconds(10)));
    // Without this, the zero expected below would also hold for a stream that was never rendered.
    EXPECT_GT(watch.renders.load(), 0);
    EXPECT_EQ(watch.rendersOnGameThread.load(), 0);
}

TEST(DesktopAudio, VoicesStartAndStopSafelyWhileTheDeviceRenders) {
    // Streams are handed to the callback and taken back while it renders them; the sanitizers see any
    // stream freed under the callback's feet.
    sdltest::SetTestDrivers();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    StreamWatch watch;  // outlives the device, which renders the stream until it closes
    std::string error;
    const auto output = platform::sdl::SdlAudioOutput::Open(error);
    ASSERT_NE(output, nullptr) << error;
    const int effects = output->CreateVoice();
    const int music = output->CreateVoice();
    output->SetVolume(music, 0.6f);
    // Thirty seconds far outlasts the rounds, so the track ends by Stop and not by running out.
    const AudioClip track = WatchedClip(watch, 30.0);
    const AudioClip click = ClipOf(Constant(300, 480), 48000);
    for (int round = 0; round < 60; ++round) {
        output->Play(music, track);
        // The click lasts 10 ms, longer than a round's sleep, so it usually spans several rounds
        // and overlaps the music's starts and stops.
        if (!output->IsPlaying(effects)) output->Play(effects, click);
        // The sleep runs from 500 to 1100 microseconds over seven rounds and then repeats, so Stop
        // falls at different points of the device's rendering.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + 100 * (round % 7)));
        if (round % 3 == 0) output->Stop(effects);
        output->Stop(music);
        EXPECT_FALSE(output->IsPlaying(music));
    }
    output->Play(music, track);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (watch.renders.load() == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GT(watch.renders.load(), 0);
    EXPECT_TRUE(output->IsPlaying(music));
    EXPECT_EQ(watch.rendersOnGameThread.load(), 0);
}

// Standard error into a file for the life of the object, as a terminal would show it.
class StderrToFile {
public:
    StderrToFile()
        : path_(std::filesystem::temp_directory_path() / ("stackfall-stderr-" + std::to_string(::getpid()))) {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(path_.c_str(), "w");
        ::dup2(::fileno(file), STDERR_FILENO);
        // Descriptor 2 is now its own handle on the file, so closing this one leaves the
        // redirection in place.
        std::fclose(file);
    }
    ~StderrToFile() {
        Restore();
        std::filesystem::remove(path_);
    }
    // Ends the capture before reading, so whatever is written to standard error afterwards is not
    // in the file.
    std::string Text() {
        Restore();
        std::ifstream in(path_);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    void Restore() {
        // Text and the destructor both come here; the second call finds -1 and does nothing.
        if (saved_ < 0) return;
        // Flushed before the descriptor is switched back, so pending text still lands in the file.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::filesystem::path path_;
    int saved_ = -1;
};

TEST(DesktopAudio, TheSoundLibrariesOwnLinesAreDroppedAndEverythingElsePassedOn) {
    // Long enough to show whether a line is judged as a whole: a dropped line must not leave its
    // tail behind, and the long line below must arrive unbroken.
    const std::string longNoise = "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) " + std::string(3000, 'x') + "\n";
    const std::string longLine = "stackfall: " + std::string(3000, 'y') + "\n";
    // Created before the filter, so what the filter passes on ends up in this file.
    StderrToFile terminal;
    std::fputs("before\n", stderr);
    {
        const platform::sdl::StderrFilter filter(platform::sdl::IsSoundLibraryNoise);
        std::fputs("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n", stderr);
        // Goes round stdio with a single write holding one line to keep and one to drop, so
        // filtering has to work on the descriptor and line by line.
        const char direct[] = "written to the descriptor\nALSA lib conf.c:5180: written so too\n";
        ASSERT_EQ(::write(STDERR_FILENO, direct, sizeof direct - 1), static_cast<ssize_t>(sizeof direct - 1));
        std::fputs(longNoise.c_str(), stderr);
        std::fputs(longLine.c_str(), stderr);
        // The noise prefix counts only at the start of a line. The last piece has no newline, so
        // it has to be passed on by the time the filter is gone.
        std::fputs("not ALSA lib at the start\nthe last line, unfinished", stderr);
    }
    std::fputs("\nafter\n", stderr);
    EXPECT_EQ(terminal.Text(), "before\nwritten to the descriptor\n" + longLine +
                                   "not ALSA lib at the start\nthe last line, unfinished\nafter\n");
}

}  // namespace
