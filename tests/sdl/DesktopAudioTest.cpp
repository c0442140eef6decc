// The desktop's sound: the device our mixer plays on, and silence when there is none.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "SdlTestSupport.h"
#include "platform/Mixer.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/StderrFilter.h"

namespace {

using platform::Mixer;

Mixer::Samples Constant(std::int16_t value, std::size_t count) {
    // The parentheses matter: this is count samples of the given value. The data is shared and
    // constant, so copies of the clip can use it without copying it.
    return std::make_shared<const std::vector<std::int16_t>>(count, value);
}

platform::AudioClip ClipOf(Mixer::Samples samples, int rate) {
    platform::AudioClip clip;
    clip.name = "beep";
    clip.sampleRate = rate;
    // The length counts one sample per frame, so the clip is mono: 4410 samples at 44100 a second
    // last 0.1 s.
    clip.lengthSeconds = static_cast<float>(samples->size()) / static_cast<float>(rate);
    clip.samples = [samples] { return samples; };
    return clip;
}

// Waits (a liveness bound, not a measure of speed) for the device to play the clip out.
bool FinishesWithin(const platform::AudioOutput& output, int voice, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (output.IsPlaying(voice) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The voice is asked once more instead of testing the clock, so a clip that ends just as the
    // limit is reached still counts as finished.
    return !output.IsPlaying(voice);
}

TEST(DesktopAudio, NoAudioDeviceMeansNoOutputAndAReasonNotACrash) {
    sdltest::SetTestDrivers();
    // The variable must be set before Open, because SDL reads it when its audio starts. The
    // environment outlives the test, so each test here sets its own driver.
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
    // Four frames of 1/30 s make about 0.133 s, just past the clip's 0.1 s. The source ends by the
    // frames' time, with no real waiting.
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
    // Stop must take effect at once: the next line asks without waiting, long before the 0.1 s
    // clip could have ended by itself.
    output->Stop(music);
    EXPECT_FALSE(output->IsPlaying(music));
}

TEST(DesktopAudio, WhatIsPlayedReachesTheDevice) {
    sdltest::SetTestDrivers();
    // The process id in the name keeps test runs at the same time from writing to each other's
    // file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("stackfall-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        // The output lives only in this block, so the device is closed before the file is read
        // back.
        std::string error;
        const auto output = platform::sdl::SdlAudioOutput::Open(error);
        ASSERT_NE(output, nullptr) << error;
        const int voice = output->CreateVoice();
        // The clip is a temporary and is gone after this statement while the voice still plays, so
        // the output has to keep hold of what it needs from it.
        output->Play(voice, ClipOf(Constant(4321, 4800), 48000));
        ASSERT_TRUE(FinishesWithin(*output, voice, std::chrono::seconds(10)));
    }
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    std::size_t loud = 0;
    // The file is raw 16-bit samples with no header. The bound leaves out a single odd byte at the
    // end, and memcpy reads each sample without any demand on alignment.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, &bytes[i], 2);
        // A difference of 2 is allowed for rounding on the way to the device. Silence is 0, so it
        // is never counted.
        if (std::abs(sample - 4321) <= 2) ++loud;
    }
    EXPECT_GE(loud, 4800u) << bytes.size() << " bytes written";  // every frame, in every channel
}

// Standard error into a file for the life of the object, as a terminal would show it.
class StderrToFile {
public:
    StderrToFile()
        : path_(std::filesystem::temp_directory_path() / ("stackfall-stderr-" + std::to_string(::getpid()))) {
        // Text still buffered belongs to the old target and must go out before the descriptor is
        // switched.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        std::FILE* file = std::fopen(path_.c_str(), "w");
        ::dup2(::fileno(file), STDERR_FILENO);
        // Closing the stream closes only its own descriptor; the copy at standard error keeps the
        // file open.
        std::fclose(file);
    }
    ~StderrToFile() {
        Restore();
        std::filesystem::remove(path_);
    }
    // Reading ends the capture: whatever is written afterwards goes to the real standard error and
    // is not in the file.
    std::string Text() {
        Restore();
        std::ifstream in(path_);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    void Restore() {
        // The -1 marks a descriptor already given back, so the destructor may run after Text
        // without restoring twice.
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::filesystem::path path_;
    int saved_ = -1;
};

TEST(DesktopAudio, TheSoundLibrariesOwnLinesAreDroppedAndEverythingElsePassedOn) {
    // Lines of more than 3000 characters check that a line is dropped or passed on whole, even if
    // the filter reads it in pieces.
    const std::string longNoise = "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) " + std::string(3000, 'x') + "\n";
    const std::string longLine = "stackfall: " + std::string(3000, 'y') + "\n";
    StderrToFile terminal;
    std::fputs("before\n", stderr);
    {
        const platform::sdl::StderrFilter filter(platform::sdl::IsSoundLibraryNoise);
        std::fputs("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n", stderr);
        // This text goes past stdio straight to the descriptor, so a filter that only caught the
        // stderr stream would miss it. One write holds a line to keep and a line to drop.
        const char direct[] = "written to the descriptor\nALSA lib conf.c:5180: written so too\n";
        ASSERT_EQ(::write(STDERR_FILENO, direct, sizeof direct - 1), static_cast<ssize_t>(sizeof direct - 1));
        std::fputs(longNoise.c_str(), stderr);
        std::fputs(longLine.c_str(), stderr);
        // The noise mark counts only at the start of a line. The last line has no line break, so
        // the filter must still pass it on when it is destroyed.
        std::fputs("not ALSA lib at the start\nthe last line, unfinished", stderr);
    }
    std::fputs("\nafter\n", stderr);
    EXPECT_EQ(terminal.Text(), "before\nwritten to the descriptor\n" + longLine +
                                   "not ALSA lib at the start\nthe last line, unfinished\nafter\n");
}

}  // namespace
