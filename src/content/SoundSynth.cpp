#include "content/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/Synth.h"

namespace content {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kMaxPartials = 4;
constexpr int kMaxNotes = 8;

constexpr float kGeneralPeakDecibels = -6.0f;
// As loud at its peak as the general set: the row-clearing sparkles play over the music, which peaks a few dB
// under full scale, and stay clear above it without crowding the headroom.
constexpr float kRowClearPeakDecibels = -6.0f;
constexpr float kEdgeFadeInSeconds = 0.0005f;
// A decaying sound is rendered until its level falls below this (-80 dB under a full-level voice, about
// one step of 16-bit PCM once the clip is normalised).
constexpr float kInaudibleLevel = 1e-4f;
// Each arpeggio note starts this much sharp and settles onto its pitch, which gives it a soft "ping".
constexpr float kNotePingRatio = 1.012f;
constexpr float kNotePingSeconds = 0.004f;

// How long an exponential decay starting at startLevel stays audible.
float AudibleSeconds(float startLevel, float decaySeconds) {
    return startLevel > kInaudibleLevel ? decaySeconds * std::log(startLevel / kInaudibleLevel) : 0.0f;
}

// One sine component of a timbre, relative to the sounding pitch. A slot with zero gain is unused.
struct Partial {
    float ratio = 0.0f;
    float gain = 0.0f;
    float decayScale = 1.0f;  // multiplies the envelope's decay: upper partials fade sooner
};

struct Timbre {
    synth::Envelope envelope;
    std::array<Partial, kMaxPartials> partials;
};

// A pitched sound placed in a clip: its pitch glides exponentially from startHz to endHz.
struct Voice {
    float onsetSeconds = 0.0f;
    float gain = 1.0f;
    float startHz = 440.0f;
    float endHz = 440.0f;
    float glideSeconds = 0.01f;
};

// A short burst of low-passed noise, the "tick" texture at the front of a click.
struct NoiseTick {
    float gain = 0.0f;
    float lowPassHz = 3000.0f;
    float decaySeconds = 0.003f;
};

// Crackling noise under the row-clearing sparkle: noise grains at random moments, each falling quickly,
// band-limited (two low-pass stages keep it soft) and shaped by an overall envelope.
struct Crumble {
    float gain = 0.0f;
    float lowPassHz = 2000.0f;
    float highPassHz = 150.0f;
    float grainsPerSecond = 60.0f;
    float grainDecaySeconds = 0.006f;
    synth::Envelope envelope;
};

struct ClickRecipe {
    const char* name;
    float lengthSeconds;
    float startHz;
    float endHz;
    float glideSeconds;
    Timbre timbre;
    NoiseTick tick;
    std::uint32_t seed;
};

struct SparkleRecipe {
    const char* name;
    float lengthSeconds;
    float rootHz;
    std::array<int, kMaxNotes> semitones;  // the arpeggio, rising; only the first noteCount are played
    int noteCount;
    float noteSpacingSeconds;
    float lastNoteGain;  // note gains run linearly from 1 on the first note to this on the last
    Timbre noteTimbre;
    Crumble crumble;
    float fadeOutSeconds;
    std::uint32_t seed;
};

// The general set: one family of soft sine blips with a touch of harmonic colour and a faint tick,
// on the notes of one pentatonic scale (C5, E5, A5, D6, G6) so that random picks sound varied but related.
//   name, length, start Hz, end Hz, glide, {attack, decay}, partials {ratio, gain, decay scale}, tick, seed
constexpr std::array<ClickRecipe, 5> kClickRecipes = {{
    {"blip_soft", 0.070f, 930.0f, 880.0f, 0.008f,
     {{0.003f, 0.014f}, {{{1.0f, 1.0f, 1.0f}, {2.0f, 0.16f, 0.5f}}}},
     {0.05f, 2500.0f, 0.002f}, 0x1A2B3C01u},
    {"blip_bright", 0.060f, 1250.0f, 1175.0f, 0.006f,
     {{0.0025f, 0.012f}, {{{1.0f, 1.0f, 1.0f}, {2.0f, 0.22f, 0.5f}, {3.0f, 0.06f, 0.35f}}}},
     {0.05f, 3000.0f, 0.002f}, 0x1A2B3C02u},
    {"tick_wood", 0.045f, 1670.0f, 1568.0f, 0.004f,
     {{0.0025f, 0.008f}, {{{1.0f, 1.0f, 1.0f}, {2.71f, 0.14f, 0.4f}}}},
     {0.10f, 3500.0f, 0.0015f}, 0x1A2B3C03u},
    {"tock_round", 0.090f, 700.0f, 659.0f, 0.010f,
     {{0.0035f, 0.019f}, {{{1.0f, 1.0f, 1.0f}, {2.0f, 0.12f, 0.5f}}}},
     {0.04f, 2000.0f, 0.0025f}, 0x1A2B3C04u},
    {"tap_low", 0.105f, 560.0f, 523.0f, 0.012f,
     {{0.004f, 0.024f}, {{{1.0f, 1.0f, 1.0f}, {2.0f, 0.10f, 0.5f}, {3.0f, 0.03f, 0.3f}}}},
     {0.06f, 1800.0f, 0.003f}, 0x1A2B3C05u},
}};

// The row-clearing set: a quick rising arpeggio of bell-like notes over a soft crumble.
//   name, length, root Hz, semitones, count, spacing, last gain, note timbre, crumble, fade-out, seed
constexpr std::array<SparkleRecipe, 3> kSparkleRecipes = {{
    {"clear_sparkle", 0.50f, 1046.5f, {0, 4, 7, 12, 16, 19}, 6, 0.050f, 0.85f,
     {{0.002f, 0.090f}, {{{1.0f, 1.0f, 1.0f}, {2.0f, 0.30f, 0.6f}, {3.0f, 0.10f, 0.4f}, {4.02f, 0.06f, 0.3f}}}},
     {3.2f, 2600.0f, 150.0f, 70.0f, 0.006f, {0.010f, 0.140f}}, 0.12f, 0x5C0FFEE1u},
    {"clear_chime", 0.55f, 784.0f, {0, 7, 12, 16, 19, 24}, 6, 0.055f, 0.80f,
     {{0.002f, 0.110f}, {{{1.0f, 1.0f, 1.0f}, {2.76f, 0.22f, 0.5f}, {5.40f, 0.07f, 0.3f}, {1.003f, 0.35f, 1.0f}}}},
     {2.8f, 2200.0f, 150.0f, 55.0f, 0.008f, {0.012f, 0.160f}}, 0.14f, 0x5C0FFEE2u},
    {"clear_cascade", 0.45f, 880.0f, {0, 2, 4, 7, 9, 12, 14, 16}, 8, 0.034f, 0.80f,
     {{0.002f, 0.075f}, {{{1.0f, 1.0f, 1.0f}, {2.0f, 0.26f, 0.6f}, {3.0f, 0.09f, 0.4f}, {4.0f, 0.04f, 0.3f}}}},
     {3.2f, 3000.0f, 180.0f, 80.0f, 0.005f, {0.008f, 0.120f}}, 0.11f, 0x5C0FFEE3u},
}};

// Adds one partial of a voice into the buffer, stopping once it has decayed below hearing. While the
// attack rises and the pitch glides, an oscillator and an envelope compute every sample; after that a
// resonator carries the steady ringing on, which is much cheaper.
void AddPartial(const Voice& voice, const synth::Envelope& envelope, const Partial& partial,
                std::vector<float>& mix) {
    const float gain = voice.gain * partial.gain;
    const float decaySeconds = envelope.decaySeconds * partial.decayScale;
    const int onset = synth::SecondsToSamples(voice.onsetSeconds, kSampleRate);
    const int audible =
        synth::SecondsToSamples(envelope.attackSeconds + AudibleSeconds(gain, decaySeconds), kSampleRate);
    const int end = std::min(static_cast<int>(mix.size()), onset + audible);
    const int attack = synth::SecondsToSamples(envelope.attackSeconds, kSampleRate);
    // The glide is over once the remaining pitch offset is an inaudible fraction of it.
    const int glide = synth::SecondsToSamples(AudibleSeconds(1.0f, voice.glideSeconds), kSampleRate);
    const int steadyStart = std::min(end, onset + std::max(attack, glide));
    const float glideHz = voice.startHz - voice.endHz;

    synth::SineOscillator oscillator(kSampleRate);
    synth::ExponentialDecay decay(decaySeconds, kSampleRate);
    synth::ExponentialDecay glideDecay(voice.glideSeconds, kSampleRate);
    float* const out = mix.data();
    for (int i = onset; i < steadyStart; ++i) {
        const float pitchHz = voice.endHz + glideHz * glideDecay.Next();
        const float level = synth::RampUp(i - onset, attack) * decay.Next();
        out[i] += gain * level * oscillator.Next(pitchHz * partial.ratio);
    }
    synth::RingingSine ring(gain * decay.Level(), oscillator.Phase(), voice.endHz * partial.ratio, decaySeconds,
                            kSampleRate);
    ring.AddTo(out + steadyStart, end - steadyStart);
}

void AddVoice(const Voice& voice, const Timbre& timbre, std::vector<float>& mix) {
    for (const Partial& partial : timbre.partials) {
        if (partial.gain > 0.0f) {
            AddPartial(voice, timbre.envelope, partial, mix);
        }
    }
}

void AddNoiseTick(const NoiseTick& tick, synth::NoiseGenerator& noise, std::vector<float>& mix) {
    constexpr float kTickAttackSeconds = 0.0005f;
    constexpr float kTickHighPassHz = 200.0f;
    const int attack = synth::SecondsToSamples(kTickAttackSeconds, kSampleRate);
    const int audible =
        synth::SecondsToSamples(kTickAttackSeconds + AudibleSeconds(tick.gain, tick.decaySeconds), kSampleRate);
    const int end = std::min(static_cast<int>(mix.size()), audible);

    synth::OnePoleFilter lowPass(tick.lowPassHz, kSampleRate);
    synth::OnePoleFilter highPass(kTickHighPassHz, kSampleRate);
    synth::ExponentialDecay decay(tick.decaySeconds, kSampleRate);
    for (int i = 0; i < end; ++i) {
        const float filtered = highPass.HighPass(lowPass.LowPass(noise.Next()));
        mix[i] += tick.gain * synth::RampUp(i, attack) * decay.Next() * filtered;
    }
}

// Grain gate: at random moments (mean rate grainsPerSecond) the gate jumps to a random height and then
// falls; the gated noise is band-limited, which also rounds off the jumps.
void AddCrumble(const Crumble& crumble, synth::NoiseGenerator& noise, std::vector<float>& mix) {
    constexpr float kMinGrainHeight = 0.3f;
    const float meanGapSamples = kSampleRate / crumble.grainsPerSecond;
    const int attack = synth::SecondsToSamples(crumble.envelope.attackSeconds, kSampleRate);

    synth::OnePoleFilter lowPass(crumble.lowPassHz, kSampleRate);
    synth::OnePoleFilter secondLowPass(crumble.lowPassHz, kSampleRate);
    synth::OnePoleFilter highPass(crumble.highPassHz, kSampleRate);
    synth::ExponentialDecay envelopeDecay(crumble.envelope.decaySeconds, kSampleRate);
    const float grainFactor = std::exp(-1.0f / (crumble.grainDecaySeconds * kSampleRate));
    float gate = 0.0f;
    float samplesToNextGrain = 0.0f;
    for (int i = 0; i < static_cast<int>(mix.size()); ++i) {
        if (samplesToNextGrain <= 0.0f) {
            gate = kMinGrainHeight + (1.0f - kMinGrainHeight) * noise.NextUnit();
            samplesToNextGrain = meanGapSamples * (0.5f + noise.NextUnit());
        }
        samplesToNextGrain -= 1.0f;
        const float grained = gate * noise.Next();
        gate *= grainFactor;
        const float filtered = highPass.HighPass(secondLowPass.LowPass(lowPass.LowPass(grained)));
        mix[i] += crumble.gain * synth::RampUp(i, attack) * envelopeDecay.Next() * filtered;
    }
}

PcmClip FinishClip(const char* name, std::vector<float>& mix, float fadeOutSeconds, float peakDecibels) {
    synth::FadeEdges(mix, synth::SecondsToSamples(kEdgeFadeInSeconds, kSampleRate),
                     synth::SecondsToSamples(fadeOutSeconds, kSampleRate));
    synth::NormalizePeak(mix, synth::DecibelsToGain(peakDecibels));
    return PcmClip{name, kSampleRate, synth::ToPcm16(mix)};
}

PcmClip RenderClick(const ClickRecipe& recipe) {
    // The tail is faded over the last fifth of the clip, by then the decay is far down.
    constexpr float kFadeOutShare = 0.2f;
    std::vector<float> mix(synth::SecondsToSamples(recipe.lengthSeconds, kSampleRate), 0.0f);
    const Voice voice{0.0f, 1.0f, recipe.startHz, recipe.endHz, recipe.glideSeconds};
    AddVoice(voice, recipe.timbre, mix);
    synth::NoiseGenerator noise(recipe.seed);
    AddNoiseTick(recipe.tick, noise, mix);
    return FinishClip(recipe.name, mix, recipe.lengthSeconds * kFadeOutShare, kGeneralPeakDecibels);
}

PcmClip RenderSparkle(const SparkleRecipe& recipe) {
    std::vector<float> mix(synth::SecondsToSamples(recipe.lengthSeconds, kSampleRate), 0.0f);
    const int lastNote = std::max(1, recipe.noteCount - 1);
    for (int note = 0; note < recipe.noteCount; ++note) {
        const float pitchHz = recipe.rootHz * std::pow(2.0f, recipe.semitones[note] / 12.0f);
        const float progress = static_cast<float>(note) / lastNote;
        const Voice voice{note * recipe.noteSpacingSeconds, 1.0f + (recipe.lastNoteGain - 1.0f) * progress,
                          pitchHz * kNotePingRatio, pitchHz, kNotePingSeconds};
        AddVoice(voice, recipe.noteTimbre, mix);
    }
    synth::NoiseGenerator noise(recipe.seed);
    AddCrumble(recipe.crumble, noise, mix);
    return FinishClip(recipe.name, mix, recipe.fadeOutSeconds, kRowClearPeakDecibels);
}

template <typename Recipe, std::size_t Count>
std::vector<PcmClip> RenderAll(const std::array<Recipe, Count>& recipes, PcmClip (*render)(const Recipe&)) {
    std::vector<PcmClip> clips;
    clips.reserve(Count);
    for (const Recipe& recipe : recipes) {
        clips.push_back(render(recipe));
    }
    return clips;
}

}  // namespace

float PcmClip::LengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
}

std::vector<PcmClip> SynthesizeGeneralEffects() { return RenderAll(kClickRecipes, &RenderClick); }

std::vector<PcmClip> SynthesizeRowClearEffects() { return RenderAll(kSparkleRecipes, &RenderSparkle); }

}  // namespace content
