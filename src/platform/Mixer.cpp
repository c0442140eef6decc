/*
 * Mixes mono voices into interleaved 16-bit output. Play puts a clip on a voice and turns its
 * sample rate into a fixed-point step; Mix moves each playing voice on by that step per output
 * frame and adds interpolated samples to a float accumulator, which is clamped only once the
 * voices are summed. A voice that reaches its end stops itself and lets go of its samples.
 */
#include "platform/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int kFractionBits = 32;
constexpr std::uint64_t kOne = std::uint64_t{1} << kFractionBits;
}  // namespace

Mixer::Mixer(int outputRate, int channels) : outputRate_(std::max(outputRate, 1)), channels_(std::max(channels, 1)) {}

int Mixer::AddVoice() {
    voices_.push_back(Voice{});
    return static_cast<int>(voices_.size()) - 1;
}

void Mixer::Play(int voice, Samples samples, int sampleRate) {
    Voice& v = voices_.at(static_cast<std::size_t>(voice));
    v.samples = std::move(samples);
    v.position = 0;
    // A 22050 Hz clip on a 44100 Hz output gets a step of 0.5 (2^31), so each clip sample spans
    // two output frames.
    v.step = (static_cast<std::uint64_t>(std::max(sampleRate, 1)) << kFractionBits) /
             static_cast<std::uint64_t>(outputRate_);
    v.playing = v.samples != nullptr && !v.samples->empty();
}

void Mixer::Stop(int voice) {
    Voice& v = voices_.at(static_cast<std::size_t>(voice));
    v.playing = false;
    v.samples.reset();
}

bool Mixer::IsPlaying(int voice) const { return voices_.at(static_cast<std::size_t>(voice)).playing; }

float Mixer::SampleAt(const Voice& voice) {
    const std::vector<std::int16_t>& samples = *voice.samples;
    const std::size_t index = static_cast<std::size_t>(voice.position >> kFractionBits);
    const float fraction = static_cast<float>(voice.position & (kOne - 1)) / static_cast<float>(kOne);
    const float a = samples[index];
    // After the last sample the curve runs towards zero instead of reading past the clip.
    const float b = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
    return a + (b - a) * fraction;
}

void Mixer::Mix(std::int16_t* out, int frames) {
    accumulator_.assign(static_cast<std::size_t>(std::max(frames, 0)), 0.0f);
    for (Voice& voice : voices_) {
        if (!voice.playing) continue;
        const std::uint64_t end = static_cast<std::uint64_t>(voice.samples->size()) << kFractionBits;
        for (float& sample : accumulator_) {
            // SampleAt indexes without a check, so the position must be below the end here.
            if (voice.position >= end) break;
            sample += SampleAt(voice);
            voice.position += voice.step;
        }
        if (voice.position >= end) {
            voice.playing = false;
            voice.samples.reset();  // the game thread may drop its clip; ours goes with the voice
        }
    }
    for (int frame = 0; frame < frames; ++frame) {
        // Two voices at 30000 sum to 60000 and come out as 32767 rather than wrapping around.
        const float clamped = std::clamp(accumulator_[static_cast<std::size_t>(frame)], -32768.0f, 32767.0f);
        const auto value = static_cast<std::int16_t>(std::lround(clamped));
        std::fill_n(out + static_cast<std::ptrdiff_t>(frame) * channels_, channels_, value);
    }
}

}  // namespace platform
