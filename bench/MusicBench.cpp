// The background music's synthesis: one stream rendering in blocks as an audio callback would ask.
//
//   cmake --preset release && cmake --build --preset release
//   build/release/stackfall_bench --benchmark_filter=Music
//
// BM_MusicStream reports `x_real_time`: seconds of music made per second of one core (the audio's
// length over the time it took). BM_MusicStreamStart is the cost of a track's first play: parsing its
// score and making the stream. BM_MusicMixedForTheDevice is what the desktop's audio callback does:
// the game's music clip opened at the device's rate and mixed by our mixer in blocks of 1024 stereo
// frames, under an effect started again every half second; its `x_real_time` is the same figure for
// the whole callback (at 96000 Hz the music is made at 48000 Hz and resampled).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "content/MusicStream.h"
#include "platform/audio/Mixer.h"
#include "support/SharedContent.h"

namespace {

constexpr std::size_t kBlockFrames = 512;

// Arguments: track, sample rate. Each iteration renders one block; a finished track starts again outside
// the timed region.
void BM_MusicStream(benchmark::State& state) {
    const int track = static_cast<int>(state.range(0));
    const int rate = static_cast<int>(state.range(1));
    auto stream = std::make_unique<content::MusicStream>(track, rate);
    std::array<std::int16_t, kBlockFrames> block{};
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::size_t got = stream->Render(block.data(), block.size());
        benchmark::DoNotOptimize(block.data());
        frames += static_cast<std::int64_t>(got);
        if (stream->Finished()) {
            state.PauseTiming();
            stream = std::make_unique<content::MusicStream>(track, rate);
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::string(content::kMusicTitles[static_cast<std::size_t>(track)]));
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(frames) / rate, benchmark::Counter::kIsRate);
}

void BM_MusicStreamStart(benchmark::State& state) {
    const int track = static_cast<int>(state.range(0));
    for (auto _ : state) {
        content::MusicStream stream(track);  // the only stream of its track: its score is parsed again
        benchmark::DoNotOptimize(stream.LengthFrames());
    }
}

// Arguments: track, device rate.
void BM_MusicMixedForTheDevice(benchmark::State& state) {
    constexpr int kCallbackFrames = 1024;
    constexpr int kChannels = 2;
    const GameContent& content = SharedGameContent();
    const platform::AudioClip& track = content.musicTracks.at(static_cast<std::size_t>(state.range(0)));
    const platform::AudioClip& effect = content.generalEffects.front();
    const int rate = static_cast<int>(state.range(1));
    platform::Mixer mixer(rate, kChannels);
    const int effects = mixer.AddVoice();
    const int music = mixer.AddVoice();
    mixer.SetVolume(music, 0.6f);
    mixer.Play(music, track.Open(rate));
    std::array<std::int16_t, kCallbackFrames * kChannels> block{};
    std::int64_t frames = 0;
    int callbacks = 0;
    for (auto _ : state) {
        if (++callbacks % (rate / 2 / kCallbackFrames) == 0 || !mixer.IsPlaying(music)) {
            state.PauseTiming();  // opening is the game thread's work, not the callback's
            if (!mixer.IsPlaying(music)) mixer.Play(music, track.Open(rate));
            mixer.Play(effects, effect.Open(rate));
            state.ResumeTiming();
        }
        mixer.Mix(block.data(), kCallbackFrames);
        benchmark::DoNotOptimize(block.data());
        frames += kCallbackFrames;
    }
    state.SetLabel(track.name);
    state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) / rate, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_MusicMixedForTheDevice)->Args({0, 48000})->Args({5, 48000})->Args({10, 48000})->Args({0, 96000});
BENCHMARK(BM_MusicStream)->ArgsProduct({benchmark::CreateDenseRange(0, content::kMusicTrackCount - 1, 1), {44100}});
BENCHMARK(BM_MusicStream)->Args({0, 48000});
BENCHMARK(BM_MusicStreamStart)->DenseRange(0, content::kMusicTrackCount - 1, 1);
