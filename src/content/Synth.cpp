/*
 * Turns synthesis arithmetic into finished sample buffers. A sine table built once serves the
 * table lookups, while the ringing sine steps its own recurrence and adds into a buffer that the
 * caller owns. The buffer steps then work in place on the float mix: fading the ends, scaling to a
 * peak, and last converting to 16-bit integers. Scaling after fading keeps the zeroed ends at zero
 * and makes the peak exact for what is left.
 */
#include "content/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::synth {

namespace {

constexpr float kPcmFullScale = 32767.0f;

}  // namespace

const SineTable::Step* SineTable::Build() {
    // Built on the first call and kept for the whole run, so every SineTable handle points at the
    // same steps.
    static const auto table = [] {
        std::array<float, kSize + 1> values{};
        // One entry more than the table has steps, so the last step can take its rise from the
        // sine of a full turn without wrapping the index.
        for (int i = 0; i <= kSize; ++i) {
            values[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSize));
        }
        std::array<Step, kSize> steps{};
        for (int i = 0; i < kSize; ++i) steps[i] = {values[i], values[i + 1] - values[i]};
        return steps;
    }();
    return table.data();
}

RingingSine::RingingSine(float amplitude, std::uint32_t phase, float frequencyHz, float timeConstantSeconds,
                         int sampleRate) {
    // Sample n of the ringing is amplitude * r^n * sin(start + n w); every lane steps kLanes samples, by
    // s[n + k] = 2 r^k cos(k w) s[n] - r^2k s[n - k].
    const double w = 2.0 * kPi * frequencyHz / sampleRate;
    const double r = DecayPerSample(timeConstantSeconds, sampleRate);
    // A phase of 2^30 is a quarter of 2^32, so start becomes pi / 2 and the ringing begins at its
    // full amplitude.
    const double start = 2.0 * kPi * (phase / static_cast<double>(SineOscillator::kStepsPerCycle));
    const auto sample = [&](int n) { return amplitude * std::pow(r, n) * std::sin(start + n * w); };
    feedback_ = 2.0 * std::pow(r, kLanes) * std::cos(kLanes * w);
    damping_ = std::pow(r, 2 * kLanes);
    for (int lane = 0; lane < kLanes; ++lane) {
        current_[lane] = sample(lane);
        // The recurrence needs two past values per lane, so the ringing is extended backwards:
        // lane 0 starts from samples 0 and -4.
        previous_[lane] = sample(lane - kLanes);
    }
}

void RingingSine::AddTo(float* out, int count) const {
    // Local copies keep the state in registers while the output is written.
    std::array<double, kLanes> current = current_;
    std::array<double, kLanes> previous = previous_;
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        for (int lane = 0; lane < kLanes; ++lane) {
            out[i + lane] += static_cast<float>(current[lane]);
            const double next = feedback_ * current[lane] - damping_ * previous[lane];
            previous[lane] = current[lane];
            current[lane] = next;
        }
    }
    // At most kLanes - 1 samples remain, and current already holds them, so no further step is
    // needed. With count 10, two full rounds write 0 to 7 and this writes 8 and 9.
    for (int lane = 0; i < count; ++i, ++lane) {
        out[i] += static_cast<float>(current[lane]);
    }
}

int SecondsToSamples(float seconds, int sampleRate) {
    return std::max(0, static_cast<int>(std::lround(static_cast<double>(seconds) * sampleRate)));
}

float DecibelsToGain(float decibels) { return std::pow(10.0f, decibels / 20.0f); }

void FadeEdges(std::vector<float>& samples, int fadeInSamples, int fadeOutSamples) {
    const int count = static_cast<int>(samples.size());
    if (count == 0) {
        return;
    }
    const int last = count - 1;
    for (int i = 0; i < std::min(fadeInSamples + 1, count); ++i) {
        samples[i] *= RampUp(i, fadeInSamples);
    }
    for (int i = 0; i < std::min(fadeOutSamples + 1, count); ++i) {
        samples[last - i] *= RampUp(i, fadeOutSamples);
    }
    // A fade length of 0 makes RampUp return 1 even at index 0, so the ends are zeroed here
    // whatever the lengths.
    samples.front() = 0.0f;
    samples.back() = 0.0f;
}

void NormalizePeak(std::vector<float>& samples, float targetPeak) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    if (peak == 0.0f) {
        return;
    }
    const float scale = targetPeak / peak;
    for (float& sample : samples) {
        sample *= scale;
    }
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float sample) {
        // Clamping comes before the cast because converting a float outside the integer's range is
        // undefined.
        const float scaled = std::clamp(sample * kPcmFullScale, -kPcmFullScale, kPcmFullScale);
        // A sample of 0.5 scales to 16383.5 and becomes 16384; -0.5 becomes -16384. The largest
        // value, 32767.5, still truncates to 32767.
        const float rounded = scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f;
        return static_cast<std::int16_t>(rounded);  // truncation towards zero completes the rounding
    });
    return pcm;
}

}  // namespace content::synth
