/*
 * Turns the voices' streams into one block of 16-bit output. Play gives a voice its stream and a
 * fixed-point step; Mix walks the output in chunks, and for each voice MixVoice pulls samples
 * through Voice::Load, interpolates them and adds them to the shared sum_, which is then
 * soft-limited and copied to every channel. Play and Stop go through CutOff, which moves the
 * voice's last level into a decaying tail that MixVoice adds even when the voice no longer plays.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr int kFractionBits = 32;
constexpr std::uint64_t kOne = std::uint64_t{1} << kFractionBits;
constexpr float kFullScale = 32768.0f;
constexpr float kSilence = 1e-6f;  // far below half a step of the output

float HeldVolume(float volume) { return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; }  // also for NaN
}  // namespace

// The factor is applied once per output frame, so the fall takes the same time at any rate: at
// 48000 Hz it is exp(-1/96), about 0.99, and 96 frames (2 ms) leave 37% of the level.
Mixer::Mixer(int outputRate, int channels)
    : outputRate_(std::max(outputRate, 1)),
      channels_(std::max(channels, 1)),
      cutOffFactor_(static_cast<float>(std::exp(-1.0 / (static_cast<double>(kCutOffSeconds) * outputRate_)))) {}

int Mixer::AddVoice() {
    voices_.push_back(std::make_unique<Voice>());
    return static_cast<int>(voices_.size()) - 1;
}

// Adds to the tail instead of setting it, so a voice cut off twice in quick succession keeps what
// is left of the first fall.
void Mixer::Voice::CutOff() {
    if (playing) cutOff += last;
    last = 0.0f;
    playing = false;
}

std::unique_ptr<AudioStream> Mixer::Play(int index, std::unique_ptr<AudioStream> stream) {
    Voice& voice = At(index);
    voice.CutOff();
    std::swap(voice.stream, stream);
    voice.position = 0;
    voice.count = 0;
    voice.ended = false;
    if (voice.stream != nullptr) {
        // Rounded up, so that a stream lasts exactly its length at the output rate, never a frame more.
        const std::uint64_t rate = static_cast<std::uint64_t>(std::max(voice.stream->SampleRate(), 1)) << kFractionBits;
        const auto output = static_cast<std::uint64_t>(outputRate_);
        // From 22050 Hz to 44100 Hz the step is 2^31, half a sample, so each sample spans two
        // output frames.
        voice.step = (rate + output - 1) / output;
        voice.playing = voice.stream->LengthSeconds() > 0.0;
    }
    return stream;
}

std::unique_ptr<AudioStream> Mixer::Stop(int index) {
    Voice& voice = At(index);
    voice.CutOff();
    return std::move(voice.stream);
}

bool Mixer::IsPlaying(int voice) const { return At(voice).playing; }

void Mixer::SetVolume(int voice, float volume) { At(voice).volume = HeldVolume(volume); }

float Mixer::SoftLimit(float sum) {
    const float magnitude = std::fabs(sum);
    if (magnitude <= kLimitKnee) return sum;
    constexpr float kRoom = 1.0f - kLimitKnee;
    // The curve leaves the knee at slope 1, so there is no kink: a sum of 1.0 gives 0.7 + 0.3 *
    // tanh(1), about 0.93.
    return std::copysign(kLimitKnee + kRoom * std::tanh((magnitude - kLimitKnee) / kRoom), sum);
}

// Interpolation needs two neighbours, so a refill starts once the position reaches the last
// buffered sample: with 256 loaded and index 255, 255 are dropped, the last moves to the front and
// 255 more are asked for. If a large step jumps past the buffer, all of it is dropped and the loop
// repeats until the position is covered or the stream ends.
bool Mixer::Voice::Load() {
    std::size_t index = static_cast<std::size_t>(position >> kFractionBits);
    while (index + 1 >= count && !ended) {
        // Keep the sample at the position (the interpolation's first), drop those before it.
        const std::size_t drop = std::min(index, count);
        if (drop > 0) std::copy(source.begin() + static_cast<std::ptrdiff_t>(drop),
                                source.begin() + static_cast<std::ptrdiff_t>(count), source.begin());
        count -= drop;
        index -= drop;
        position -= static_cast<std::uint64_t>(drop) << kFractionBits;
        const std::size_t wanted = source.size() - count;
        const std::size_t got = stream->Render(source.data() + count, wanted);
        count += std::min(got, wanted);
        ended = got < wanted;
    }
    return index < count;
}

void Mixer::MixVoice(Voice& voice, int frames) {
    if (voice.playing) {
        const float gain = voice.volume / kFullScale;
        for (int frame = 0; frame < frames; ++frame) {
            if (!voice.Load()) break;
            const std::size_t index = static_cast<std::size_t>(voice.position >> kFractionBits);
            const float fraction = static_cast<float>(voice.position & (kOne - 1)) / static_cast<float>(kOne);
            const float a = voice.source[index];
            // After the stream's last sample the interpolation runs towards zero.
            const float b = index + 1 < voice.count ? voice.source[index + 1] : 0.0f;
            voice.last = (a + (b - a) * fraction) * gain;
            sum_[static_cast<std::size_t>(frame)] += voice.last;
            voice.position += voice.step;
        }
        // The last sample is known to be the last as it plays (the interpolation looks one ahead), so
        // a voice ends in the very call that mixes its last sample.
        if (voice.ended && (voice.position >> kFractionBits) >= voice.count) {
            voice.playing = false;
            voice.last = 0.0f;
        }
    }
    if (voice.cutOff != 0.0f) {
        for (int frame = 0; frame < frames; ++frame) {
            sum_[static_cast<std::size_t>(frame)] += voice.cutOff;
            voice.cutOff *= cutOffFactor_;
        }
        // Snapping a tiny rest to exactly 0 lets Sounding turn false, so that Mix can take its
        // short path.
        if (std::fabs(voice.cutOff) < kSilence) voice.cutOff = 0.0f;
    }
}

bool Mixer::Sounding() const {
    for (const std::unique_ptr<Voice>& voice : voices_) {
        if (voice->playing || voice->cutOff != 0.0f) return true;
    }
    return false;
}

void Mixer::Mix(std::int16_t* out, int frames) {
    if (!Sounding()) {  // the game is silent: what the sum would give, without summing
        std::fill_n(out, static_cast<std::ptrdiff_t>(std::max(frames, 0)) * channels_, std::int16_t{0});
        return;
    }
    for (int done = 0; done < frames; done += kChunkFrames) {
        const int chunk = std::min(kChunkFrames, frames - done);
        std::fill_n(sum_.begin(), chunk, 0.0f);
        for (const std::unique_ptr<Voice>& voice : voices_) MixVoice(*voice, chunk);
        std::int16_t* chunkOut = out + static_cast<std::ptrdiff_t>(done) * channels_;
        for (int frame = 0; frame < chunk; ++frame) {
            const float level = SoftLimit(sum_[static_cast<std::size_t>(frame)]) * kFullScale;
            // For a large sum the limit can round to 1 in float, and 32768 does not fit in 16
            // bits; the clamp holds it at 32767.
            const auto value = static_cast<std::int16_t>(std::clamp(std::lround(level), -32767L, 32767L));
            std::fill_n(chunkOut + static_cast<std::ptrdiff_t>(frame) * channels_, channels_, value);
        }
    }
}

}  // namespace platform
