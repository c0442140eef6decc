#pragma once
// Small building blocks for synthesising sound effects: a seeded noise source, a sine oscillator,
// a one-pole filter, envelopes, and the steps that turn a float mix into 16-bit PCM.
// Everything is plain arithmetic with no hidden state, so a recipe renders to the same samples every run.
// The per-sample steps are inline so that their state stays in registers: they run about a million
// times per synthesis.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace content::synth {

inline constexpr double kPi = 3.14159265358979323846;

// Seconds to a whole number of samples (rounded to nearest, never negative).
int SecondsToSamples(float seconds, int sampleRate);
float DecibelsToGain(float decibels);

// The factor by which a level falls each sample to fall by a factor e every timeConstantSeconds.
inline double DecayPerSample(float timeConstantSeconds, int sampleRate) {
    return std::exp(-1.0 / (static_cast<double>(timeConstantSeconds) * sampleRate));
}

// The coefficient of a one-pole low-pass at cutoffHz: the share of the way to the input made each sample.
inline double OnePoleCoefficient(double cutoffHz, int sampleRate) {
    return 1.0 - std::exp(-2.0 * kPi * cutoffHz / sampleRate);
}

// White noise from a 32-bit xorshift generator; a seed of 0 is replaced by a fixed one.
class NoiseGenerator {
public:
    explicit NoiseGenerator(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    // Uniform in [0, 1).
    float NextUnit() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);  // top 24 bits: exact in a float
    }
    // Uniform in [-1, 1).
    float Next() { return NextUnit() * 2.0f - 1.0f; }

private:
    std::uint32_t state_;
};

// Sine of a phase given as a 32-bit fraction of a cycle (2^32 is one full turn), read from a shared table
// with linear interpolation: fast and the same on every platform. A cheap handle to the one table.
class SineTable {
public:
    static constexpr int kBits = 12;
    static constexpr int kSize = 1 << kBits;

    SineTable() : steps_(Build()) {}

    float At(std::uint32_t phase) const {
        const std::uint32_t index = phase >> kFractionBits;
        const float fraction = static_cast<float>(phase & kFractionMask) * kFractionScale;
        const Step& step = steps_[index];
        return step.value + step.rise * fraction;
    }

private:
    static constexpr int kFractionBits = 32 - kBits;
    static constexpr std::uint32_t kFractionMask = (1u << kFractionBits) - 1u;
    static constexpr float kFractionScale = 1.0f / static_cast<float>(1u << kFractionBits);

    // The sine at each entry of one full cycle and its rise to the next entry (the last one's to the sine of
    // a full turn), read together: the same sums as from a table of the values alone.
    struct Step {
        float value;
        float rise;
    };
    static const Step* Build();

    const Step* steps_;
};

// Sine oscillator whose phase is a 32-bit fraction of a cycle that wraps by itself.
class SineOscillator {
public:
    static constexpr float kStepsPerCycle = 4294967296.0f;  // 2^32

    explicit SineOscillator(int sampleRate) : stepsPerHz_(kStepsPerCycle / static_cast<float>(sampleRate)) {}

    // The phase step for a frequency below half the sample rate.
    std::uint32_t StepFor(float frequencyHz) const {
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(frequencyHz * stepsPerHz_));
    }
    // Returns the sine at the current phase, then advances by the step.
    float Next(std::uint32_t step) {
        const float value = sine_.At(phase_);
        phase_ += step;
        return value;
    }
    float Next(float frequencyHz) { return Next(StepFor(frequencyHz)); }
    std::uint32_t Phase() const { return phase_; }

private:
    SineTable sine_;
    float stepsPerHz_;
    std::uint32_t phase_ = 0;
};

// One-pole low-pass filter; HighPass() returns the input minus the low-passed signal.
class OnePoleFilter {
public:
    OnePoleFilter(float cutoffHz, int sampleRate)
        : coefficient_(static_cast<float>(OnePoleCoefficient(cutoffHz, sampleRate))) {}
    float LowPass(float input) {
        state_ += coefficient_ * (input - state_);
        return state_;
    }
    float HighPass(float input) { return input - LowPass(input); }

private:
    float coefficient_;
    float state_ = 0.0f;
};

// A value that starts at 1 and falls by a factor e every timeConstantSeconds.
class ExponentialDecay {
public:
    ExponentialDecay(float timeConstantSeconds, int sampleRate)
        : factor_(static_cast<float>(DecayPerSample(timeConstantSeconds, sampleRate))) {}
    float Next() {
        const float value = level_;
        level_ *= factor_;
        return value;
    }
    // The value the next call returns.
    float Level() const { return level_; }

private:
    float factor_;
    float level_ = 1.0f;
};

// A sine at a steady frequency whose amplitude falls by a factor e every timeConstantSeconds, rung by
// two-pole resonators instead of a table read and an envelope per sample. It starts at the given
// amplitude and phase (a 32-bit fraction of a cycle, as in SineOscillator), so it can take over seamlessly
// from an oscillator. Each of kLanes resonators rings every kLanes-th sample, so their steps do not wait
// on one another; the state is double so that rounding does not build up.
class RingingSine {
public:
    static constexpr int kLanes = 4;

    RingingSine(float amplitude, std::uint32_t phase, float frequencyHz, float timeConstantSeconds, int sampleRate);
    // Adds the first count samples of the ringing to out.
    void AddTo(float* out, int count) const;

private:
    double feedback_;
    double damping_;
    std::array<double, kLanes> current_;
    std::array<double, kLanes> previous_;
};

// Attack and decay of one sound: a raised-cosine rise over attackSeconds, then an exponential fall.
struct Envelope {
    float attackSeconds = 0.003f;
    float decaySeconds = 0.02f;  // time constant of the fall
};

// Raised-cosine ramp from 0 (at index 0) to 1 (at index rampLength); 1 after it.
inline float RampUp(int index, int rampLength) {
    if (index >= rampLength) {
        return 1.0f;
    }
    if (index <= 0) {
        return 0.0f;
    }
    // 0.5 - 0.5 cos(pi x) = sin(pi x / 2)^2, and a quarter cycle is 2^30 phase steps.
    const auto quarterTurn = static_cast<std::uint64_t>(1) << 30;
    const float sine = SineTable().At(static_cast<std::uint32_t>(quarterTurn * index / rampLength));
    return sine * sine;
}

// Fades both ends of the buffer with raised-cosine ramps so the first and last samples are exactly zero.
void FadeEdges(std::vector<float>& samples, int fadeInSamples, int fadeOutSamples);
// Scales the buffer so its largest magnitude equals targetPeak (a silent buffer stays silent).
void NormalizePeak(std::vector<float>& samples, float targetPeak);
// Converts [-1, 1] floats to 16-bit PCM, rounding half away from zero and clamping to the symmetric range.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& samples);

}  // namespace content::synth
