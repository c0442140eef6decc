#include "content/MusicStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "content/Synth.h"

// Where the CPU may have the wider vector operations of AVX2 or AVX-512, the block's work is also built for
// them (see MakeBlock()).
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__) && (defined(__GNUC__) || defined(__clang__))
#define STACKFALL_MUSIC_WIDE_VECTORS 1
#endif

namespace content {

namespace music_data {
// Made at build time from src/content/music/*.score, in file-name order.
extern const std::string_view kScores[];
// MusicScoreText checks a track number against this as well as kMusicTrackCount, so a build with
// fewer scores gives empty text instead of a read past the table.
extern const int kScoreCount;
}  // namespace music_data

namespace {

constexpr int kBlock = MusicStream::kBlockFrames;

// The widest build of the synthesis this CPU can run, found once.
MusicVectors WidestVectors() {
#ifdef STACKFALL_MUSIC_WIDE_VECTORS
    static const MusicVectors widest = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
            __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw")) {
            return MusicVectors::kAvx512;
        }
        return __builtin_cpu_supports("avx2") ? MusicVectors::kAvx2 : MusicVectors::kPlain;
    }();
    return widest;
#else
    return MusicVectors::kPlain;
#endif
}

// Tone voices whose envelopes and filters run side by side (more are rendered kLanes at a time), in steps
// of kLaneStep, the width that the compiler makes one vector operation of.
constexpr int kLanes = 16;
constexpr int kLaneStep = 4;
int LaneWidth(int voices) { return (voices + kLaneStep - 1) / kLaneStep * kLaneStep; }
constexpr float kStepsPerCycle = 4294967296.0f;  // 2^32: a phase is a 32-bit fraction of a cycle
constexpr float kCycleScale = 1.0f / kStepsPerCycle;
constexpr float kSilentLevel = 1e-4f;  // -80 dBFS: a voice whose output falls below it has ended
constexpr float kAntiDenormal = 1e-20f;
constexpr double kPi = synth::kPi;

// The master stage: a DC blocker, the score's gain, a soft ceiling just under -1 dBFS, a 5 ms fade-in so a
// track that opens on a drum hit still starts from silence, and a fade over the tail's last second so it
// ends on silence.
constexpr float kDcBlockHz = 12.0f;
// Samples up to this magnitude pass unchanged; only the part above it is bent towards kCeiling,
// which must therefore stay larger than the knee.
constexpr float kCeilingKnee = 0.70f;
constexpr float kCeiling = 0.88f;  // -1.1 dBFS
constexpr float kStartFadeSeconds = 0.005f;
constexpr float kEndFadeSeconds = 1.0f;
// The reverb: a few damped combs into allpasses (lengths in samples at 44100 Hz, scaled for other rates).
constexpr std::array<int, 6> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr std::array<int, 3> kAllpassLengths = {556, 441, 341};
// Gain of one pass round a comb. At 0.8 a low tone needs about 31 passes to fall by 60 dB, roughly
// 0.8 s in the shortest comb and 1.05 s in the longest.
constexpr float kCombFeedback = 0.80f;
constexpr float kCombDamping = 0.30f;
constexpr float kAllpassFeedback = 0.5f;
constexpr float kReverbWet = 0.22f;
// A drum hit cutting off the one before it in its slot starts from where that one was, and the
// difference fades out over this time constant instead of jumping.
constexpr float kDeclickSeconds = 0.0015f;
constexpr float kVibratoFadeInSeconds = 0.3f;
// About the pitch of C4 (MIDI 60), where key tracking leaves the cutoff as written in the score.
constexpr float kKeyTrackReferenceHz = 261.63f;

// Equal temperament around A4: key 69 gives 440 Hz, and 57, twelve semitones lower, gives 220 Hz.
float MidiToHz(int key) { return static_cast<float>(440.0 * std::exp2((key - 69) / 12.0)); }

// Per-sample factor of an exponential fall with the given time constant.
float DecayFactor(float seconds, int rate) {
    return seconds > 0.0f ? static_cast<float>(synth::DecayPerSample(seconds, rate)) : 0.0f;
}

// The jump correction of a band-limited step at phase t (0..1) for a phase step dt.
inline float Blep(float t, float dt) {
    // Just after the jump the correction runs from -1 up to 0 within one step. A saw subtracts it:
    // at t = 0.005 with dt = 0.01 this returns -0.25, so the raw -0.99 becomes -0.74. With dt = 0
    // neither branch is taken, so nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    // Just before the jump the correction climbs from 0 to 1, so the samples on both sides bend
    // towards the middle of the step and alias less.
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// ---- the tone voices' waves ----
// Each writes its wave's first `count` samples, from phase `p` on by `step` a sample, into `shape`, and
// returns the phase after them.

std::uint32_t SineWave(const synth::SineTable& sine, std::uint32_t p, std::uint32_t step, int count, float* shape) {
    for (int i = 0; i < count; ++i, p += step) shape[i] = sine.At(p);
    return p;
}

std::uint32_t TriangleWave(std::uint32_t p, std::uint32_t step, int count, float* shape) {
    for (int i = 0; i < count; ++i, p += step) {
        const float t = static_cast<float>(p) * kCycleScale;
        shape[i] = 4.0f * std::abs(t - 0.5f) - 1.0f;
    }
    return p;
}

// The ramp of every sample, in a loop the compiler makes vector operations of; then the jump's correction
// at the few samples next to a jump (elsewhere it is 0, and x - 0 is x): the phases within a margin of a
// whole turn (wider than the rounding of a phase to a float), reached by stepping from one jump to the next.
std::uint32_t SawWave(std::uint32_t p, std::uint32_t step, int count, float* shape) {
    const float dt = static_cast<float>(step) * kCycleScale;
    std::uint32_t q = p;
    for (int i = 0; i < count; ++i, q += step) shape[i] = 2.0f * (static_cast<float>(q) * kCycleScale) - 1.0f;
    const std::uint64_t margin = std::min<std::uint64_t>(std::uint64_t{2} * step + 1024u, std::uint64_t{1} << 31);
    const auto below = static_cast<std::uint32_t>(margin);
    const auto above = static_cast<std::uint32_t>((std::uint64_t{1} << 32) - margin);
    for (int i = 0; i < count;) {
        const std::uint32_t at = p + step * static_cast<std::uint32_t>(i);
        if (at >= below && at <= above && step > 0) {
            i += static_cast<int>(std::min<std::uint32_t>((above - at) / step + 1, static_cast<std::uint32_t>(count)));
            continue;
        }
        const float t = static_cast<float>(at) * kCycleScale;
        shape[i] = 2.0f * t - 1.0f - Blep(t, dt);
        ++i;
    }
    return p + step * static_cast<std::uint32_t>(count);
}

// As the saw: the two levels for every sample, then the corrections next to the jumps, at a whole turn and
// at the pulse's width (0.05 to 0.95 of a turn; the margin also covers the rounding of the shifted phase).
std::uint32_t SquareWave(float width, std::uint32_t p, std::uint32_t step, int count, float* shape) {
    const float dt = static_cast<float>(step) * kCycleScale;
    std::uint32_t q = p;
    for (int i = 0; i < count; ++i, q += step) {
        shape[i] = static_cast<float>(q) * kCycleScale < width ? 1.0f : -1.0f;
    }
    const std::uint32_t margin = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{2} * step + (1u << 14), std::uint64_t{1} << 30));
    const auto jump = static_cast<std::uint32_t>(static_cast<double>(width) * kStepsPerCycle);
    for (int i = 0; i < count;) {
        const std::uint32_t at = p + step * static_cast<std::uint32_t>(i);
        // Distances (either way round) from a whole turn and from the width's jump.
        const std::uint32_t fromTurn = std::min(at, 0u - at);
        const std::uint32_t fromJump = std::min(at - jump, jump - at);
        if (fromTurn >= margin && fromJump >= margin && step > 0) {
            // On to the first sample that comes within the margin of either jump.
            const std::uint32_t ahead = std::min(0u - margin - at, jump - margin - at);
            const std::uint64_t skip = (static_cast<std::uint64_t>(ahead) + step - 1) / step;
            i += static_cast<int>(std::clamp<std::uint64_t>(skip, 1, static_cast<std::uint64_t>(count)));
            continue;
        }
        const float t = static_cast<float>(at) * kCycleScale;
        float value = t < width ? 1.0f : -1.0f;
        float t2 = t + 1.0f - width;
        if (t2 >= 1.0f) t2 -= 1.0f;
        value += Blep(t, dt) - Blep(t2, dt);
        shape[i] = value;
        ++i;
    }
    return p + step * static_cast<std::uint32_t>(count);
}

// Four harmonics, as drawbars set to falling levels.
std::uint32_t OrganWave(const synth::SineTable& sine, std::uint32_t p, std::uint32_t step, int count, float* shape) {
    for (int i = 0; i < count; ++i, p += step) {
        shape[i] = sine.At(p) + 0.5f * sine.At(p * 2u) + 0.25f * sine.At(p * 3u) + 0.12f * sine.At(p * 4u);
    }
    return p;
}

// The modulator of an FM wave: its phase and step, its depth (`index`) and what turns the depth into phase
// steps, and the factor by which the depth falls each sample.
struct FmModulator {
    std::uint32_t phase;
    std::uint32_t step;
    float index;
    float scale;
    float fall;
};

// A sine whose phase the modulator's sine moves; the modulator's phase and depth run on.
std::uint32_t FmWave(const synth::SineTable& sine, std::uint32_t p, std::uint32_t step, FmModulator& fm, int count,
                     float* shape) {
    std::uint32_t m = fm.phase;
    float index = fm.index;
    for (int i = 0; i < count; ++i, p += step, m += fm.step) {
        const auto offset = static_cast<std::int64_t>(index * fm.scale * sine.At(m));
        shape[i] = sine.At(p + static_cast<std::uint32_t>(offset));
        index *= fm.fall;
    }
    fm.phase = m;
    fm.index = index;
    return p;
}

// ---- pitched voices ----

enum class Stage : std::uint8_t { kAttack, kDecay, kRelease };

struct ToneVoice {
    bool active = false;
    Stage stage = Stage::kRelease;
    float level = 0.0f;
    float gain = 0.0f;
    float endLevel = kSilentLevel;  // the envelope level at which the voice's output is below hearing
    std::int64_t untilRelease = 0;
    std::uint64_t age = 0;      // frames since the note started
    std::uint64_t started = 0;  // order of the note's start, to pick a voice to take over
    float hz = 440.0f;
    float targetHz = 440.0f;
    float keyTrack = 1.0f;
    float filterEnv = 0.0f;
    float fmIndex = 0.0f;
    float lfoPhase = 0.0f;
    std::uint32_t phase1 = 0;
    std::uint32_t phase2 = 0;
    std::uint32_t fmPhase = 0;
    float ic1 = 0.0f;  // the filter's state
    float ic2 = 0.0f;
    float cutoff = 0.0f;  // the cutoff of the filter's coefficients (0: none yet)
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
};

// An instrument's coefficients at the stream's sample rate.
struct VoiceSetup {
    Instrument instrument;
    int firstSlot = 0;
    int slotCount = 0;
    float attackStep = 1.0f;
    float decayFactor = 0.0f;
    float releaseFactor = 0.0f;
    float fmFactor = 1.0f;
    float filterFactor = 0.0f;
    float filterBlockFactor = 1.0f;  // filterFactor to the power of a block's frames (the usual segment)
    float ratio2 = 1.0f;   // second oscillator's frequency over the first's
    float fmScale = 0.0f;  // radians of index to phase steps
    float filterK = 1.0f;  // 1 / Q
};

// ---- drums ----

struct DrumModel {
    float toneHz = 0.0f;  // 0: no tone
    float sweep = 1.0f;   // the tone starts at toneHz * sweep and falls to toneHz
    float sweepSeconds = 0.03f;
    float toneDecay = 0.1f;
    float toneGain = 0.0f;
    float noiseGain = 0.0f;
    float noiseDecay = 0.05f;
    float noiseHighPassHz = 1000.0f;
    float noiseLowPassHz = 8000.0f;
    float attack = 0.0003f;
    bool clap = false;  // three quick bursts before the tail
    float volume = 1.0f;
    // An index into State::drums, so it must stay below kDrumSlots.
    int slot = 0;  // hits in one slot cut each other off (the open hat is choked by the closed one)
};

// One fewer than the drums, because the closed and open hats share slot 2.
constexpr int kDrumSlots = 10;

// The initialisers below are positional and follow DrumModel's field order, so a field added or
// moved there must be added or moved in every row here.
std::array<DrumModel, kDrumCount> DrumModels() {
    std::array<DrumModel, kDrumCount> m{};
    auto& kick = m[static_cast<std::size_t>(Drum::kKick)];
    // The kick's tone starts at 56 * 2.8 = 156.8 Hz and falls towards 56 Hz, losing 63 % of the
    // difference in each 0.03 s.
    kick = {56.0f, 2.8f, 0.03f, 0.2f, 1.0f, 0.3f, 0.004f, 900.0f, 5000.0f, 0.0004f, false, 1.0f, 0};
    auto& snare = m[static_cast<std::size_t>(Drum::kSnare)];
    snare = {185.0f, 1.35f, 0.02f, 0.07f, 0.45f, 0.7f, 0.12f, 1400.0f, 7500.0f, 0.0005f, false, 0.7f, 1};
    auto& hat = m[static_cast<std::size_t>(Drum::kHat)];
    hat = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.55f, 0.032f, 7000.0f, 13000.0f, 0.0004f, false, 0.42f, 2};
    auto& open = m[static_cast<std::size_t>(Drum::kOpenHat)];
    open = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.22f, 6500.0f, 12000.0f, 0.001f, false, 0.36f, 2};
    auto& crash = m[static_cast<std::size_t>(Drum::kCrash)];
    crash = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.55f, 1.0f, 3500.0f, 11000.0f, 0.002f, false, 0.3f, 3};
    auto& clap = m[static_cast<std::size_t>(Drum::kClap)];
    clap = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.9f, 0.09f, 900.0f, 3200.0f, 0.0005f, true, 0.55f, 4};
    auto& lowTom = m[static_cast<std::size_t>(Drum::kLowTom)];
    lowTom = {92.0f, 1.5f, 0.06f, 0.3f, 0.9f, 0.08f, 0.03f, 400.0f, 3000.0f, 0.0008f, false, 0.7f, 5};
    auto& midTom = m[static_cast<std::size_t>(Drum::kMidTom)];
    midTom = {128.0f, 1.5f, 0.05f, 0.26f, 0.9f, 0.08f, 0.03f, 500.0f, 3500.0f, 0.0008f, false, 0.65f, 6};
    auto& highTom = m[static_cast<std::size_t>(Drum::kHighTom)];
    highTom = {175.0f, 1.5f, 0.045f, 0.22f, 0.9f, 0.08f, 0.03f, 600.0f, 4000.0f, 0.0008f, false, 0.6f, 7};
    auto& rim = m[static_cast<std::size_t>(Drum::kRim)];
    rim = {1650.0f, 1.0f, 0.01f, 0.012f, 0.6f, 0.5f, 0.006f, 2000.0f, 8000.0f, 0.0002f, false, 0.45f, 8};
    auto& shaker = m[static_cast<std::size_t>(Drum::kShaker)];
    shaker = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.6f, 0.045f, 5000.0f, 10000.0f, 0.008f, false, 0.3f, 9};
    return m;
}

// A drum model's coefficients at the stream's sample rate.
struct DrumSetup {
    DrumModel model;
    std::uint32_t toneStep = 0;
    float sweepSteps = 0.0f;  // extra phase steps at the start, falling away
    float sweepFactor = 0.0f;
    float toneFactor = 0.0f;
    float noiseFactor = 0.0f;
    float highPass = 0.0f;  // one-pole coefficients
    float lowPass = 0.0f;
    float attackStep = 1.0f;
    int burstFrames = 0;
    float burstFactor = 0.0f;
};

// The running state of one drum slot. It can hold different drums over time, so `drum` says which
// setup to render with.
struct DrumVoice {
    bool active = false;
    int drum = 0;
    float gain = 0.0f;
    float attack = 0.0f;
    float tone = 0.0f;
    float noise = 0.0f;
    float sweep = 0.0f;
    float burst = 0.0f;
    int frames = 0;
    std::uint32_t phase = 0;
    float lowPass = 0.0f;
    float highPass1 = 0.0f;
    float highPass2 = 0.0f;
    float last = 0.0f;
    float declick = 0.0f;
    float send = 0.0f;  // to the reverb
};

// A one-pole filter's coefficient, its cutoff kept under 0.45 of the rate.
float OnePoleCoefficient(float hz, int rate) {
    return static_cast<float>(synth::OnePoleCoefficient(std::min<double>(hz, 0.45 * rate), rate));
}

// ---- the reverb ----

struct DelayLine {
    std::vector<float> buffer;
    std::size_t at = 0;
    // The damping filter's memory, used by the combs; the allpasses leave it at zero.
    float state = 0.0f;
};

}  // namespace

struct MusicStream::State {
    std::shared_ptr<const MusicScore> score;
    int rate = kDefaultSampleRate;
    std::size_t lengthFrames = 0;
    std::size_t position = 0;     // frames handed out
    std::size_t blockStart = 0;   // absolute frame of the block in `block`
    std::size_t blockUsed = kBlock;  // frames of the block handed out
    std::size_t nextEvent = 0;
    std::uint64_t notesStarted = 0;
    float stepsPerHz = 0.0f;
    float masterGain = 1.0f;
    float dcCoefficient = 0.0f;
    float dcState = 0.0f;
    std::size_t fadeFrames = 0;
    std::size_t fadeInFrames = 0;
    float declickFactor = 0.0f;
    MusicVectors vectors = WidestVectors();  // which build of MakeBlock() renders
    synth::SineTable sine;
    synth::NoiseGenerator noise{0x5EED0001u};

    std::vector<VoiceSetup> setups;
    std::vector<ToneVoice> tones;
    std::array<DrumSetup, kDrumCount> drumSetups{};
    // Slots belong to the stream, not to a voice of the score, so two kit voices playing the same
    // drum cut each other off.
    std::array<DrumVoice, kDrumSlots> drums{};
    std::array<DelayLine, kCombLengths.size()> combs;
    std::array<DelayLine, kAllpassLengths.size()> allpasses;

    std::array<float, kBlock> mix{};
    std::array<float, kBlock> send{};
    std::array<float, kBlock> block{};
    // The tone voices rendered side by side, kLanes at a time, and their work over a segment.
    struct Lanes {
        std::array<ToneVoice*, kLanes> voices{};
        std::array<const VoiceSetup*, kLanes> setups{};
        std::array<int, kLanes> end{};
        std::array<bool, kLanes> filtered{};
        std::array<float, kLanes> a1{};
        std::array<float, kLanes> a2{};
        std::array<float, kLanes> a3{};
        std::array<std::array<float, kLanes>, kBlock> envelope{};  // sample by sample, a level per lane
        std::array<std::array<float, kBlock>, kLanes> wave{};  // a voice's oscillators, lane by lane
        std::array<float, kBlock> shape{};  // one oscillator's wave before its gain
    } lanes;

    void Setup();
    void RenderBlock();
    void MakeBlock();
    void MakeBlockAvx2();
    void MakeBlockAvx512();
    void RenderVoices(int from, int to);
    void StartEvent(const NoteEvent& event);
    void StartTone(const NoteEvent& event, const VoiceSetup& setup);
    void StartDrum(const NoteEvent& event, const Instrument& kit);
    void RenderTones(int voices, int from, int to);
    using LaneValues = std::array<float, kLanes>;
    void Envelopes(int voices, int count);
    template <int kGroups>
    void SteadyEnvelopes(int count, const LaneValues& start, const LaneValues& sustain, const LaneValues& decayFactor,
                         const LaneValues& releaseFactor, const LaneValues& decaying);
    int Envelope(ToneVoice& voice, const VoiceSetup& setup, int lane, int count);
    void Oscillators(int lane, int count);
    float Pitch(ToneVoice& voice, const Instrument& instrument, int count) const;
    void Oscillator(int lane, Waveform waveform, std::uint32_t& phase, std::uint32_t step, float hz, float gain,
                    bool first, int count);
    void FilterCoefficients(int lane, int count);
    template <typename Vector, int kGroups>
    void MixLanes(int voices, int count, float* out, float* reverb);
    void RenderDrum(DrumVoice& voice, int from, int to);
    void ReverbAndMaster();
};

void MusicStream::State::Setup() {
    stepsPerHz = kStepsPerCycle / static_cast<float>(rate);
    dcCoefficient = OnePoleCoefficient(kDcBlockHz, rate);
    declickFactor = DecayFactor(kDeclickSeconds, rate);
    if (!score || !score->Ok()) {
        return;
    }
    lengthFrames = static_cast<std::size_t>(std::llround(score->lengthSeconds * rate));
    fadeFrames = std::min(lengthFrames, static_cast<std::size_t>(synth::SecondsToSamples(kEndFadeSeconds, rate)));
    fadeInFrames = static_cast<std::size_t>(synth::SecondsToSamples(kStartFadeSeconds, rate));
    masterGain = synth::DecibelsToGain(score->gainDecibels);

    int slots = 0;
    for (const MusicVoice& voice : score->voices) {
        const Instrument& in = voice.instrument;
        VoiceSetup setup;
        setup.instrument = in;
        setup.firstSlot = slots;
        setup.slotCount = in.drums ? 0 : std::max(1, in.polyphony);
        setup.attackStep = 1.0f / std::max(1.0f, in.attack * static_cast<float>(rate));
        setup.decayFactor = DecayFactor(in.decay, rate);
        setup.releaseFactor = DecayFactor(std::max(in.release, 0.003f), rate);
        setup.fmFactor = DecayFactor(in.fmDecay, rate);
        setup.filterFactor = DecayFactor(in.filterDecay, rate);
        setup.filterBlockFactor = std::pow(setup.filterFactor, static_cast<float>(kBlock));
        setup.ratio2 = static_cast<float>(std::exp2((in.interval2 * 100.0 + in.detuneCents) / 1200.0));
        setup.fmScale = static_cast<float>(kStepsPerCycle / (2.0 * kPi));
        setup.filterK = 1.0f / std::max(0.5f, in.resonance);
        slots += setup.slotCount;
        setups.push_back(setup);
    }
    tones.resize(static_cast<std::size_t>(slots));

    const std::array<DrumModel, kDrumCount> models = DrumModels();
    for (std::size_t d = 0; d < models.size(); ++d) {
        DrumSetup& s = drumSetups[d];
        s.model = models[d];
        s.toneStep = static_cast<std::uint32_t>(static_cast<std::int64_t>(s.model.toneHz * stepsPerHz));
        s.sweepSteps = s.model.toneHz * (s.model.sweep - 1.0f) * stepsPerHz;
        s.sweepFactor = DecayFactor(s.model.sweepSeconds, rate);
        s.toneFactor = DecayFactor(s.model.toneDecay, rate);
        s.noiseFactor = DecayFactor(s.model.noiseDecay, rate);
        s.highPass = OnePoleCoefficient(s.model.noiseHighPassHz, rate);
        s.lowPass = OnePoleCoefficient(s.model.noiseLowPassHz, rate);
        s.attackStep = 1.0f / std::max(1.0f, s.model.attack * static_cast<float>(rate));
        s.burstFrames = synth::SecondsToSamples(0.011f, rate);
        s.burstFactor = DecayFactor(0.0035f, rate);
    }

    const double scale = rate / 44100.0;
    for (std::size_t i = 0; i < combs.size(); ++i) {
        combs[i].buffer.assign(static_cast<std::size_t>(std::lround(kCombLengths[i] * scale)), 0.0f);
    }
    for (std::size_t i = 0; i < allpasses.size(); ++i) {
        allpasses[i].buffer.assign(static_cast<std::size_t>(std::lround(kAllpassLengths[i] * scale)), 0.0f);
    }
}

void MusicStream::State::StartEvent(const NoteEvent& event) {
    const VoiceSetup& setup = setups[event.voice];
    if (setup.instrument.drums) {
        StartDrum(event, setup.instrument);
    } else {
        StartTone(event, setup);
    }
}

// Picks a slot from the voice's own range and starts or continues a note in it. The tests on
// v.active and v.stage describe the slot's previous note, so they must come before the lines that
// overwrite them.
void MusicStream::State::StartTone(const NoteEvent& event, const VoiceSetup& setup) {
    const Instrument& in = setup.instrument;
    ToneVoice* chosen = nullptr;
    ToneVoice* const first = tones.data() + setup.firstSlot;
    ToneVoice* const last = first + setup.slotCount;
    for (ToneVoice* v = first; v != last && chosen == nullptr; ++v) {
        if (!v->active) chosen = v;
    }
    if (chosen == nullptr) {
        // All busy: take over the quietest released voice, else the oldest one. Its level and phases carry
        // on, so nothing jumps.
        for (ToneVoice* v = first; v != last; ++v) {
            // Only envelope levels are compared, not the notes' gains.
            if (v->stage == Stage::kRelease && (chosen == nullptr || v->level < chosen->level)) chosen = v;
        }
        if (chosen == nullptr) {
            chosen = first;
            for (ToneVoice* v = first; v != last; ++v) {
                if (v->started < chosen->started) chosen = v;
            }
        }
    }
    ToneVoice& v = *chosen;
    const float hz = MidiToHz(event.key);
    // On a one-note voice with glide, a note that arrives while the last is still held changes
    // pitch without a new attack. The earlier gate must reach past this start: one ending exactly
    // here has already entered its release on its last sample.
    const bool legato = setup.slotCount == 1 && in.glide > 0.0f && v.active && v.stage != Stage::kRelease;
    v.targetHz = hz;
    // With glide the pitch sets out from wherever the slot's sounding note was, even one in
    // release. An idle slot has nothing to glide from and starts on pitch.
    if (!(in.glide > 0.0f && v.active)) v.hz = hz;
    if (!v.active) {
        v.level = 0.0f;
        v.ic1 = 0.0f;
        v.ic2 = 0.0f;
    }
    // Skipped for a legato note, so its envelope, filter sweep, FM index and vibrato carry on.
    // Gain, key tracking and gate below are renewed either way.
    if (!legato) {
        v.stage = Stage::kAttack;
        v.filterEnv = 1.0f;
        v.fmIndex = in.fmIndex;
        v.age = 0;
        v.lfoPhase = 0.0f;
    }
    v.active = true;
    v.gain = in.volume * static_cast<float>(event.velocity) / 100.0f;
    // The envelope is compared before the gain is applied, so the threshold is divided by it: a
    // gain of 0.3 ends the voice at level 0.00033. The lower bound on the divisor covers velocity
    // or volume zero, giving a threshold of 1.
    v.endLevel = kSilentLevel / std::max(v.gain, kSilentLevel);
    // With the default power of 0.5, a note an octave above C4 raises the cutoff by about 1.41,
    // not 2.
    v.keyTrack = std::pow(hz / kKeyTrackReferenceHz, in.keyTrack);
    // A count of 0 would never trigger the release in RenderTone and the note would hold for ever,
    // so even an empty gate lasts one sample.
    v.untilRelease = std::max<std::int64_t>(1, std::llround(static_cast<double>(event.gateSeconds) * rate));
    // Counts up from 1 across the whole stream, so the smallest value in a voice's slots is its
    // oldest note.
    v.started = ++notesStarted;
}

// For a kit voice event.key is a Drum, used directly as an index. The new hit takes over the slot
// whether or not the old one has finished.
void MusicStream::State::StartDrum(const NoteEvent& event, const Instrument& kit) {
    const DrumSetup& s = drumSetups[event.key];
    DrumVoice& v = drums[static_cast<std::size_t>(s.model.slot)];
    if (v.active) v.declick += v.last;
    v.active = true;
    v.drum = event.key;
    v.send = kit.reverb;
    v.gain = kit.volume * s.model.volume * static_cast<float>(event.velocity) / 100.0f;
    v.attack = 0.0f;
    v.tone = s.model.toneGain;
    v.noise = s.model.noiseGain;
    v.sweep = s.sweepSteps;
    v.burst = 1.0f;
    // RenderDrum times the clap's bursts from this count.
    v.frames = 0;
    v.last = 0.0f;
}

// One voice's envelope, sample by sample, over `count` samples into lane `lane`; returns the samples it
// makes (fewer than count when it fades out) and ends the voice then.
int MusicStream::State::Envelope(ToneVoice& v, const VoiceSetup& s, int lane, int count) {
    const Instrument& in = s.instrument;
    int end = count;
    float level = v.level;
    Stage stage = v.stage;
    std::int64_t untilRelease = v.untilRelease;
    for (int i = 0; i < count; ++i) {
        if (untilRelease > 0 && --untilRelease == 0) stage = Stage::kRelease;
        switch (stage) {
            case Stage::kAttack:
                level += s.attackStep;
                if (level >= 1.0f) {
                    level = 1.0f;
                    stage = Stage::kDecay;
                }
                break;
            case Stage::kDecay:
                level = in.sustain + (level - in.sustain) * s.decayFactor;
                break;
            case Stage::kRelease:
                level *= s.releaseFactor;
                break;
        }
        lanes.envelope[static_cast<std::size_t>(i)][lane] = level;
        if (level < v.endLevel && stage != Stage::kAttack) {
            end = i + 1;
            v.active = false;
            break;
        }
    }
    v.level = level;
    v.stage = stage;
    v.untilRelease = untilRelease;
    return end;
}

// Four lanes in one value, as a vector register holds them (the vector extension of GCC and Clang; where
// the target has no vector operations, the compiler works them lane by lane).
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));

inline Floats4 Splat(float value) { return Floats4{value, value, value, value}; }
inline Ints4 Splat(int value) { return Ints4{value, value, value, value}; }
inline Floats4 Load4(const float* from) {
    Floats4 v;
    std::memcpy(&v, from, sizeof v);
    return v;
}
inline void Store4(float* to, Floats4 v) { std::memcpy(to, &v, sizeof v); }
// a where the mask's lane is all ones, else b.
inline Floats4 Select(Ints4 mask, Floats4 a, Floats4 b) { return mask ? a : b; }
// Rows to columns: four samples of four lanes to four lanes of four samples, and back.
inline void Transpose(Floats4& a, Floats4& b, Floats4& c, Floats4& d) {
    const Floats4 ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Floats4 ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Floats4 cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Floats4 cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5);
    b = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
    c = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5);
    d = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}

// The steady envelopes' levels over `count` samples into lanes.envelope, kGroups groups of four lanes side by
// side with their levels in registers (see Envelopes()). A lane's next level is picked from its decayed and
// its released level by a mask (a sum of the two, each times a factor of 1 or 0, gives the same: the other
// term is +0, the levels being positive; the mask is a step shorter).
template <int kGroups>
void MusicStream::State::SteadyEnvelopes(int count, const LaneValues& start, const LaneValues& sustain,
                                         const LaneValues& decayFactor, const LaneValues& releaseFactor,
                                         const LaneValues& decaying) {
    Floats4 level[kGroups], hold[kGroups], decay[kGroups], release[kGroups];
    Ints4 inDecay[kGroups];
    for (int g = 0; g < kGroups; ++g) {
        level[g] = Load4(&start[static_cast<std::size_t>(4 * g)]);
        hold[g] = Load4(&sustain[static_cast<std::size_t>(4 * g)]);
        decay[g] = Load4(&decayFactor[static_cast<std::size_t>(4 * g)]);
        release[g] = Load4(&releaseFactor[static_cast<std::size_t>(4 * g)]);
        inDecay[g] = Load4(&decaying[static_cast<std::size_t>(4 * g)]) > Splat(0.0f);
    }
    for (int i = 0; i < count; ++i) {
        float* const out = lanes.envelope[static_cast<std::size_t>(i)].data();
        for (int g = 0; g < kGroups; ++g) {
            const Floats4 decayed = hold[g] + (level[g] - hold[g]) * decay[g];
            const Floats4 released = level[g] * release[g];
            level[g] = Select(inDecay[g], decayed, released);
            Store4(out + 4 * g, level[g]);
        }
    }
}

// The envelopes of the lanes' voices. A voice that stays in its decay or its release over the whole
// segment (most do) steps as `sustain + (level - sustain) * decay` or `level * release`; those run side by
// side, every lane both steps, the one that applies picked without a branch (SteadyEnvelopes()), in vector
// operations. Each lane's end is found afterwards: the first level under the voice's end level
// (what a voice does after its end is not heard, and it starts afresh when it sounds again). The others
// (attacking, or released within the segment) then go sample by sample as one voice alone, in their lanes.
void MusicStream::State::Envelopes(int voices, int count) {
    std::array<float, kLanes> level{};
    std::array<float, kLanes> sustain{};
    std::array<float, kLanes> decayFactor{};
    std::array<float, kLanes> releaseFactor{};
    std::array<float, kLanes> decaying{};  // 1 in the decay, 0 in the release
    std::array<bool, kLanes> steady{};
    bool anySteady = false;
    for (int lane = 0; lane < voices; ++lane) {
        ToneVoice& v = *lanes.voices[lane];
        const VoiceSetup& s = *lanes.setups[lane];
        const bool decay = v.stage == Stage::kDecay && v.untilRelease > count;
        const bool release = v.stage == Stage::kRelease && v.untilRelease == 0;
        steady[lane] = decay || release;
        if (!steady[lane]) continue;
        anySteady = true;
        level[lane] = v.level;
        sustain[lane] = s.instrument.sustain;
        decayFactor[lane] = s.decayFactor;
        releaseFactor[lane] = s.releaseFactor;
        decaying[lane] = decay ? 1.0f : 0.0f;
    }
    if (anySteady) {
        switch (LaneWidth(voices) / 4) {
            case 1: SteadyEnvelopes<1>(count, level, sustain, decayFactor, releaseFactor, decaying); break;
            case 2: SteadyEnvelopes<2>(count, level, sustain, decayFactor, releaseFactor, decaying); break;
            case 3: SteadyEnvelopes<3>(count, level, sustain, decayFactor, releaseFactor, decaying); break;
            default: SteadyEnvelopes<4>(count, level, sustain, decayFactor, releaseFactor, decaying); break;
        }
    }
    for (int lane = 0; lane < voices; ++lane) {
        ToneVoice& v = *lanes.voices[lane];
        if (!steady[lane]) {
            lanes.end[lane] = Envelope(v, *lanes.setups[lane], lane, count);
            continue;
        }
        // A steady level moves one way only (each step is a rounded monotonic function of the last), so it
        // is under the end level somewhere in the segment only if it is at the segment's first or last sample.
        int end = count;
        const bool fades = std::min(lanes.envelope[0][lane], lanes.envelope[static_cast<std::size_t>(count - 1)][lane]) <
                           v.endLevel;
        for (int i = 0; i < count && fades; ++i) {
            if (lanes.envelope[static_cast<std::size_t>(i)][lane] < v.endLevel) {
                end = i + 1;
                v.active = false;
                break;
            }
        }
        v.level = lanes.envelope[static_cast<std::size_t>(end - 1)][lane];
        if (v.untilRelease > 0) v.untilRelease -= end;
        lanes.end[lane] = end;
    }
}

// One voice's pitch over a segment of `count` samples: its glide and its vibrato move once per segment.
float MusicStream::State::Pitch(ToneVoice& v, const Instrument& in, int count) const {
    const float seconds = static_cast<float>(count) / static_cast<float>(rate);
    if (in.glide > 0.0f && v.hz != v.targetHz) {
        v.hz = v.targetHz * std::pow(v.hz / v.targetHz, std::exp(-seconds / in.glide));
        if (std::abs(v.hz - v.targetHz) < 0.01f) v.hz = v.targetHz;
    }
    float hz = v.hz;
    if (in.vibratoCents > 0.0f) {
        const float age = static_cast<float>(v.age) / static_cast<float>(rate);
        const float depth = std::clamp((age - in.vibratoDelay) / kVibratoFadeInSeconds, 0.0f, 1.0f);
        if (depth > 0.0f) {
            hz *= std::exp2(in.vibratoCents * depth * std::sin(v.lfoPhase) / 1200.0f);
            v.lfoPhase = std::fmod(v.lfoPhase + static_cast<float>(2.0 * kPi) * in.vibratoHz * seconds,
                                   static_cast<float>(2.0 * kPi));
        }
    }
    v.age += static_cast<std::uint64_t>(count);
    return hz;
}

// One oscillator of the lane's voice over the segment's first `end` samples (the voice is silent after
// them): its wave, before its gain, into lanes.shape, then scaled by `gain` and added to the lane's wave
// (or making it, for the first oscillator). Its phase runs on over the whole segment, for a seamless restart.
void MusicStream::State::Oscillator(int lane, Waveform waveform, std::uint32_t& phase, std::uint32_t step, float hz,
                                    float gain, bool first, int count) {
    ToneVoice& v = *lanes.voices[lane];
    const VoiceSetup& s = *lanes.setups[lane];
    const Instrument& in = s.instrument;
    const int end = lanes.end[lane];
    float* const shape = lanes.shape.data();
    std::uint32_t p = phase;
    float scale = gain;
    switch (waveform) {
        case Waveform::kNone:
            break;
        case Waveform::kSine:
            p = SineWave(sine, p, step, end, shape);
            break;
        case Waveform::kTriangle:
            p = TriangleWave(p, step, end, shape);
            break;
        case Waveform::kSaw:
            p = SawWave(p, step, end, shape);
            break;
        case Waveform::kSquare:
            p = SquareWave(std::clamp(in.pulseWidth, 0.05f, 0.95f), p, step, end, shape);
            break;
        case Waveform::kOrgan:
            p = OrganWave(sine, p, step, end, shape);
            scale = gain * 0.6f;
            break;
        case Waveform::kFm: {
            const auto fmStep = static_cast<std::uint32_t>(static_cast<std::int64_t>(hz * in.fmRatio * stepsPerHz));
            FmModulator fm{v.fmPhase, fmStep, v.fmIndex, s.fmScale, s.fmFactor};
            p = FmWave(sine, p, step, fm, end, shape);
            v.fmPhase = fm.phase;
            v.fmIndex = fm.index;
            break;
        }
    }
    if (waveform != Waveform::kNone) {
        float* const osc = lanes.wave[static_cast<std::size_t>(lane)].data();
        for (int i = 0; i < end; ++i) osc[i] = (first ? 0.0f : osc[i]) + scale * shape[i];
    }
    phase = p + step * static_cast<std::uint32_t>(count - end);
}

// The lane's filter, a state-variable low-pass: its cutoff moves once per segment, and its coefficients
// hold over the segment.
void MusicStream::State::FilterCoefficients(int lane, int count) {
    ToneVoice& v = *lanes.voices[lane];
    const VoiceSetup& s = *lanes.setups[lane];
    const Instrument& in = s.instrument;
    lanes.filtered[lane] = in.cutoffHz > 0.0f;
    if (!lanes.filtered[lane]) return;
    const float cutoff =
        std::clamp((in.cutoffHz + in.filterEnvHz * v.filterEnv) * v.keyTrack, 20.0f, 0.45f * static_cast<float>(rate));
    v.filterEnv *= count == kBlock ? s.filterBlockFactor : std::pow(s.filterFactor, static_cast<float>(count));
    // Where the cutoff holds (no filter envelope, or one that has died away) so do the coefficients.
    if (cutoff != v.cutoff) {
        const float g = std::tan(static_cast<float>(kPi) * cutoff / static_cast<float>(rate));
        const float a1 = 1.0f / (1.0f + g * (g + s.filterK));
        const float a2 = g * a1;
        v.cutoff = cutoff;
        v.a1 = a1;
        v.a2 = a2;
        v.a3 = g * a2;
    }
    lanes.a1[lane] = v.a1;
    lanes.a2[lane] = v.a2;
    lanes.a3[lane] = v.a3;
}

// One voice's oscillators over the segment (its first `end` samples; the rest silent), and its filter's
// coefficients for the segment.
void MusicStream::State::Oscillators(int lane, int count) {
    ToneVoice& v = *lanes.voices[lane];
    const VoiceSetup& s = *lanes.setups[lane];
    const Instrument& in = s.instrument;
    const float hz = Pitch(v, in, count);
    const auto step1 = static_cast<std::uint32_t>(static_cast<std::int64_t>(hz * stepsPerHz));
    const auto step2 = static_cast<std::uint32_t>(static_cast<std::int64_t>(hz * s.ratio2 * stepsPerHz));
    Oscillator(lane, in.wave, v.phase1, step1, hz, 1.0f, true, count);
    const Waveform second = in.wave2 == Waveform::kFm ? Waveform::kSine : in.wave2;
    if (second != Waveform::kNone) Oscillator(lane, second, v.phase2, step2, hz, in.mix2, false, count);
    float* const osc = lanes.wave[static_cast<std::size_t>(lane)].data();
    std::fill(osc + lanes.end[lane], osc + count, 0.0f);
    FilterCoefficients(lane, count);
}

// Eight lanes, for AVX2 and AVX-512; only used within the block's work built for them (MakeBlockAvx2(),
// MakeBlockAvx512()). They are passed by reference: passed by value, they would be passed differently to
// a function built without AVX.
using Floats8 = float __attribute__((vector_size(32)));

// Four lanes' four samples (turned into samples of lanes by Transpose()) as a vector of the lanes: one block
// of four lanes, or two side by side.
template <typename Vector>
void Join(const Floats4* blocks, Vector& v) {
    if constexpr (sizeof(Vector) == sizeof(Floats4)) {
        v = blocks[0];
    } else {
        v = __builtin_shufflevector(blocks[0], blocks[1], 0, 1, 2, 3, 4, 5, 6, 7);
    }
}
template <typename Vector>
void Split(const Vector& v, Floats4* blocks) {
    if constexpr (sizeof(Vector) == sizeof(Floats4)) {
        blocks[0] = v;
    } else {
        blocks[0] = __builtin_shufflevector(v, v, 0, 1, 2, 3);
        blocks[1] = __builtin_shufflevector(v, v, 4, 5, 6, 7);
    }
}

// The lanes' waves through their filters (a state-variable low-pass, where the voice has one), their
// envelopes and gains, and into the mix and the reverb's send in lane order, kGroups vectors of lanes side
// by side with their states in registers: each sample of a filter waits on the one before, but not on the
// other lanes' filters. Four samples at a time, the lanes' waves are turned from lanes of samples into
// samples of lanes for the filters, and back for the sums. A voice's samples after its end are 0, which
// leaves a sum as it is (a sum that starts at +0 is never -0).
template <typename Vector, int kGroups>
void MusicStream::State::MixLanes(int voices, int count, float* out, float* reverb) {
    using Mask = decltype(Vector{} < Vector{});
    constexpr int kWidth = static_cast<int>(sizeof(Vector) / sizeof(float));
    constexpr int kBlocks = kWidth / 4;  // blocks of four lanes in a vector
    Vector a1[kGroups], a2[kGroups], a3[kGroups], ic1[kGroups], ic2[kGroups], gain[kGroups];
    Mask filtered[kGroups], end[kGroups];
    float sendGain[kWidth * kGroups];
    for (int lane = 0; lane < kWidth * kGroups; ++lane) {
        const bool used = lane < voices;
        const bool filter = used && lanes.filtered[lane];
        const int g = lane / kWidth;
        const int k = lane % kWidth;
        a1[g][k] = filter ? lanes.a1[lane] : 0.0f;
        a2[g][k] = filter ? lanes.a2[lane] : 0.0f;
        a3[g][k] = filter ? lanes.a3[lane] : 0.0f;
        ic1[g][k] = filter ? lanes.voices[lane]->ic1 : 0.0f;
        ic2[g][k] = filter ? lanes.voices[lane]->ic2 : 0.0f;
        gain[g][k] = used ? lanes.voices[lane]->gain : 0.0f;
        filtered[g][k] = filter ? -1 : 0;
        end[g][k] = used ? lanes.end[lane] : 0;
        sendGain[lane] = used ? lanes.setups[lane]->instrument.reverb : 0.0f;
        if (!used) std::fill_n(lanes.wave[static_cast<std::size_t>(lane)].data(), count, 0.0f);
    }
    const Vector two = Vector{} + 2.0f;
    const Vector zero{};
    // One sample of the lanes of vector g: its wave x in, its share of the mix out.
    const auto step = [&](int g, Vector& x, int i) {
        const Vector v3 = x - ic2[g];
        const Vector v1 = a1[g] * ic1[g] + a2[g] * v3;
        const Vector v2 = ic2[g] + a2[g] * ic1[g] + a3[g] * v3;
        ic1[g] = two * v1 - ic1[g];
        ic2[g] = two * v2 - ic2[g];
        Vector level;
        std::memcpy(&level, &lanes.envelope[static_cast<std::size_t>(i)][static_cast<std::size_t>(kWidth * g)], sizeof level);
        const Mask sounds = Mask{} + i;  // i in every lane
        const Vector scaled = (filtered[g] ? v2 : x) * level * gain[g];
        x = sounds < end[g] ? scaled : zero;
    };
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Floats4 dry = Load4(out + i);
        Floats4 wet = Load4(reverb + i);
        for (int g = 0; g < kGroups; ++g) {
            Floats4 block[4][kBlocks];  // [sample][block of lanes]
            for (int b = 0; b < kBlocks; ++b) {
                const auto wave = [&](int k) {
                    return Load4(lanes.wave[static_cast<std::size_t>(kWidth * g + 4 * b + k)].data() + i);
                };
                Floats4 s0 = wave(0), s1 = wave(1), s2 = wave(2), s3 = wave(3);
                Transpose(s0, s1, s2, s3);
                block[0][b] = s0;
                block[1][b] = s1;
                block[2][b] = s2;
                block[3][b] = s3;
            }
            for (int k = 0; k < 4; ++k) {
                Vector x;
                Join(block[k], x);
                step(g, x, i + k);
                Split(x, block[k]);
            }
            for (int b = 0; b < kBlocks; ++b) {
                Floats4 lane[4] = {block[0][b], block[1][b], block[2][b], block[3][b]};
                Transpose(lane[0], lane[1], lane[2], lane[3]);
                for (int k = 0; k < 4 && kWidth * g + 4 * b + k < voices; ++k) {
                    dry += lane[k];
                    wet += lane[k] * Splat(sendGain[kWidth * g + 4 * b + k]);
                }
            }
        }
        Store4(out + i, dry);
        Store4(reverb + i, wet);
    }
    for (; i < count; ++i) {
        float dry = out[i];
        float wet = reverb[i];
        for (int g = 0; g < kGroups; ++g) {
            Vector x;
            for (int k = 0; k < kWidth; ++k) {
                x[k] = lanes.wave[static_cast<std::size_t>(kWidth * g + k)][static_cast<std::size_t>(i)];
            }
            step(g, x, i);
            for (int k = 0; k < kWidth && kWidth * g + k < voices; ++k) {
                dry += x[k];
                wet += x[k] * sendGain[kWidth * g + k];
            }
        }
        out[i] = dry;
        reverb[i] = wet;
    }
    for (int lane = 0; lane < voices; ++lane) {
        if (!lanes.filtered[lane]) continue;
        lanes.voices[lane]->ic1 = ic1[lane / kWidth][lane % kWidth];
        lanes.voices[lane]->ic2 = ic2[lane / kWidth][lane % kWidth];
    }
}

// The lanes' voices over the segment from..to, added to the mix in lane order.
void MusicStream::State::RenderTones(int voices, int from, int to) {
    const int count = to - from;
    Envelopes(voices, count);
    for (int lane = 0; lane < voices; ++lane) Oscillators(lane, count);
    float* const out = mix.data() + from;
    float* const reverb = send.data() + from;
    const int blocks = LaneWidth(voices) / 4;
#ifdef STACKFALL_MUSIC_WIDE_VECTORS
    if (vectors != MusicVectors::kPlain && blocks > 1) {
        if (blocks == 2) {
            MixLanes<Floats8, 1>(voices, count, out, reverb);
        } else {
            MixLanes<Floats8, 2>(voices, count, out, reverb);
        }
        return;
    }
#endif
    switch (blocks) {
        case 1: MixLanes<Floats4, 1>(voices, count, out, reverb); break;
        case 2: MixLanes<Floats4, 2>(voices, count, out, reverb); break;
        case 3: MixLanes<Floats4, 3>(voices, count, out, reverb); break;
        default: MixLanes<Floats4, 4>(voices, count, out, reverb); break;
    }
}

// A drum voice over the segment from..to, added to the mix. It runs on a copy of its state, which stays in
// registers while the mix is written.
void MusicStream::State::RenderDrum(DrumVoice& voice, int from, int to) {
    DrumVoice v = voice;
    const DrumSetup& s = drumSetups[static_cast<std::size_t>(v.drum)];
    const DrumModel& m = s.model;
    float* const out = mix.data() + from;
    float* const reverb = send.data() + from;
    const int count = to - from;
    for (int i = 0; i < count; ++i, ++v.frames) {
        v.attack = std::min(1.0f, v.attack + s.attackStep);
        float value = 0.0f;
        if (v.tone > kSilentLevel) {
            value += v.tone * sine.At(v.phase);
            v.phase += s.toneStep + static_cast<std::uint32_t>(static_cast<std::int64_t>(v.sweep));
            v.sweep *= s.sweepFactor;
            v.tone *= s.toneFactor;
        }
        if (v.noise > kSilentLevel) {
            v.lowPass += s.lowPass * (noise.Next() - v.lowPass);
            v.highPass1 += s.highPass * (v.lowPass - v.highPass1);
            const float once = v.lowPass - v.highPass1;
            v.highPass2 += s.highPass * (once - v.highPass2);
            float shape = v.noise;
            if (m.clap && v.frames < 2 * s.burstFrames) {  // two bursts, then the third is the tail
                if (v.frames % s.burstFrames == 0) v.burst = 1.0f;
                shape = v.burst * m.noiseGain;
                v.burst *= s.burstFactor;
            } else {
                v.noise *= s.noiseFactor;
            }
            value += shape * (once - v.highPass2);
        }
        v.last = v.attack * value * v.gain + v.declick;
        v.declick *= declickFactor;
        out[i] += v.last;
        reverb[i] += v.last * v.send;
    }
    v.declick = std::abs(v.declick) > 1e-7f ? v.declick : 0.0f;
    if (v.tone <= kSilentLevel && v.noise <= kSilentLevel && v.declick == 0.0f) {
        v.active = false;
        v.last = 0.0f;
    }
    voice = v;
}

void MusicStream::State::RenderVoices(int from, int to) {
    if (to <= from) return;
    int voices = 0;
    for (const VoiceSetup& setup : setups) {
        for (int slot = setup.firstSlot; slot < setup.firstSlot + setup.slotCount; ++slot) {
            ToneVoice& voice = tones[static_cast<std::size_t>(slot)];
            if (!voice.active) continue;
            lanes.voices[voices] = &voice;
            lanes.setups[voices] = &setup;
            if (++voices == kLanes) {
                RenderTones(voices, from, to);
                voices = 0;
            }
        }
    }
    if (voices > 0) RenderTones(voices, from, to);
    for (DrumVoice& drum : drums) {
        if (drum.active) RenderDrum(drum, from, to);
    }
}

// The reverb and the master stage over the block. Every delay is longer than a block, so what a block
// reads from a line was written before the block: the combs' outputs for the whole block are read first,
// and each allpass runs over the whole block at once, which gives the reverb's part of the mix before the
// combs take in the block's sends. Then the combs' damping and the master's DC blocker, chains of steps
// each waiting on the one before, run side by side, sample by sample, over stretches where no line wraps,
// their states in registers. The sums are made in the same order as one sample at a time.
void MusicStream::State::ReverbAndMaster() {
    constexpr std::size_t kCombs = kCombLengths.size();
    std::array<float, kBlock> value{};
    for (const DelayLine& comb : combs) {
        const std::size_t size = comb.buffer.size();
        for (std::size_t i = 0; i < static_cast<std::size_t>(kBlock);) {
            const std::size_t from = (comb.at + i) % size;
            const std::size_t run = std::min(static_cast<std::size_t>(kBlock) - i, size - from);
            const float* const line = comb.buffer.data() + from;
            for (std::size_t j = 0; j < run; ++j) value[i + j] += line[j];
            i += run;
        }
    }
    for (float& sum : value) sum *= 1.0f / static_cast<float>(kCombs);
    for (DelayLine& allpass : allpasses) {
        for (int i = 0; i < kBlock;) {
            const std::size_t run = std::min(static_cast<std::size_t>(kBlock - i), allpass.buffer.size() - allpass.at);
            float* const buffer = allpass.buffer.data() + allpass.at;
            float* const through = value.data() + i;
            for (std::size_t j = 0; j < run; ++j) {
                const float delayed = buffer[j];
                buffer[j] = through[j] + delayed * kAllpassFeedback;
                through[j] = delayed - through[j];
            }
            allpass.at += run;
            if (allpass.at == allpass.buffer.size()) allpass.at = 0;
            i += static_cast<int>(run);
        }
    }
    for (int i = 0; i < kBlock; ++i) mix[static_cast<std::size_t>(i)] += value[static_cast<std::size_t>(i)] * kReverbWet;

    std::array<float, kBlock> blocked{};  // the mix less its DC
    std::array<float, kCombs> state{};
    std::array<float*, kCombs> line{};
    for (std::size_t c = 0; c < kCombs; ++c) state[c] = combs[c].state;
    float dc = dcState;
    const float dcStep = dcCoefficient;
    for (int i = 0; i < kBlock;) {
        std::size_t run = static_cast<std::size_t>(kBlock - i);
        for (std::size_t c = 0; c < kCombs; ++c) {
            run = std::min(run, combs[c].buffer.size() - combs[c].at);
            line[c] = combs[c].buffer.data() + combs[c].at;
        }
        const float* const in = send.data() + i;
        const float* const mixed = mix.data() + i;
        float* const out = blocked.data() + i;
        for (std::size_t j = 0; j < run; ++j) {
            for (std::size_t c = 0; c < kCombs; ++c) {
                const float delayed = line[c][j];
                state[c] = delayed + kCombDamping * (state[c] - delayed) + kAntiDenormal;
                line[c][j] = in[j] + state[c] * kCombFeedback;
            }
            dc += dcStep * (mixed[j] - dc) + kAntiDenormal;
            out[j] = mixed[j] - dc;
        }
        for (DelayLine& comb : combs) {
            comb.at += run;
            if (comb.at == comb.buffer.size()) comb.at = 0;
        }
        i += static_cast<int>(run);
    }
    for (std::size_t c = 0; c < kCombs; ++c) combs[c].state = state[c];
    dcState = dc;

    for (int i = 0; i < kBlock; ++i) {
        float value = blocked[static_cast<std::size_t>(i)] * masterGain;
        const float magnitude = std::abs(value);
        if (magnitude > kCeilingKnee) {
            const float room = kCeiling - kCeilingKnee;
            value = std::copysign(kCeilingKnee + room * std::tanh((magnitude - kCeilingKnee) / room), value);
        }
        const std::size_t frame = blockStart + static_cast<std::size_t>(i);
        if (frame < fadeInFrames) {
            value *= synth::RampUp(static_cast<int>(frame), static_cast<int>(fadeInFrames));
        }
        if (frame + fadeFrames >= lengthFrames) {
            const std::size_t left = lengthFrames > frame ? lengthFrames - frame : 0;
            value *= synth::RampUp(static_cast<int>(left), static_cast<int>(fadeFrames));
        }
        block[static_cast<std::size_t>(i)] = value;
    }
}

// The block's work built again for the wider vector operations of newer x86-64 CPUs (AVX2, and AVX-512's
// shorter forms): every call made within is inlined into these, so that all of it is built for the wider
// target, and the one in use is picked once, by what the CPU has. Without fused multiply-adds (neither
// target has them, and MusicStream.cpp is built with -ffp-contract=off) each operation is the same as
// with SSE2, sample by sample: only more samples or lanes go at once, and the samples are the same.
#ifdef STACKFALL_MUSIC_WIDE_VECTORS
__attribute__((target("avx512f,avx512vl,avx512dq,avx512bw"), flatten)) void MusicStream::State::MakeBlockAvx512() {
    MakeBlock();
}
__attribute__((target("avx2"), flatten)) void MusicStream::State::MakeBlockAvx2() { MakeBlock(); }
#endif

void MusicStream::State::RenderBlock() {
#ifdef STACKFALL_MUSIC_WIDE_VECTORS
    switch (vectors) {
        case MusicVectors::kAvx512: MakeBlockAvx512(); return;
        case MusicVectors::kAvx2: MakeBlockAvx2(); return;
        case MusicVectors::kPlain: break;
    }
#endif
    MakeBlock();
}

void MusicStream::State::MakeBlock() {
    mix.fill(0.0f);
    send.fill(0.0f);
    const std::vector<NoteEvent>& events = score->events;
    const std::size_t end = blockStart + kBlock;
    int segment = 0;
    while (nextEvent < events.size()) {
        const NoteEvent& event = events[nextEvent];
        const auto frame = static_cast<std::size_t>(std::max<long long>(0, std::llround(event.startSeconds * rate)));
        if (frame >= end) break;
        const int offset = std::max(segment, static_cast<int>(frame > blockStart ? frame - blockStart : 0));
        RenderVoices(segment, offset);
        segment = offset;
        StartEvent(event);
        ++nextEvent;
    }
    RenderVoices(segment, kBlock);
    ReverbAndMaster();
    blockUsed = 0;
}

// An invalid track number yields a null score, and with it a stream of length zero that is
// finished from the start.
MusicStream::MusicStream(int track, int sampleRate) : MusicStream(LoadMusicScore(track), sampleRate) {}

MusicStream::MusicStream(std::shared_ptr<const MusicScore> score, int sampleRate) : state_(std::make_unique<State>()) {
    state_->score = std::move(score);
    // Set before Setup, which derives every coefficient and delay length from it. SampleRate
    // reports this raised value, not the one requested.
    state_->rate = std::max(8000, sampleRate);
    state_->Setup();
}

// Defined here, where State is a complete type, as destroying the owned object requires. A stream
// that has been moved from no longer owns a State and can only be destroyed or assigned to.
MusicStream::~MusicStream() = default;
MusicStream::MusicStream(MusicStream&&) noexcept = default;
MusicStream& MusicStream::operator=(MusicStream&&) noexcept = default;

// Returns fewer frames than asked for only when the piece ends, and leaves the rest of `out`
// untouched.
std::size_t MusicStream::Render(float* out, std::size_t frames) {
    State& s = *state_;
    std::size_t written = 0;
    while (written < frames && s.position < s.lengthFrames) {
        if (s.blockUsed == static_cast<std::size_t>(kBlock)) {
            // The first block begins at frame 0, so blockStart moves on only once something has
            // been handed out.
            if (s.position > 0) s.blockStart += kBlock;
            s.RenderBlock();
        }
        const std::size_t take = std::min({static_cast<std::size_t>(kBlock) - s.blockUsed, frames - written,
                                           s.lengthFrames - s.position});
        std::copy_n(s.block.data() + s.blockUsed, take, out + written);
        s.blockUsed += take;
        s.position += take;
        written += take;
    }
    return written;
}

std::size_t MusicStream::Render(std::int16_t* out, std::size_t frames) {
    constexpr std::size_t kChunk = 256;
    std::array<float, kChunk> buffer{};
    std::size_t written = 0;
    while (written < frames) {
        const std::size_t got = Render(buffer.data(), std::min(kChunk, frames - written));
        for (std::size_t i = 0; i < got; ++i) {
            // The limit is the same on both sides, so -32768 is never produced.
            const float scaled = std::clamp(buffer[i] * 32767.0f, -32767.0f, 32767.0f);
            // The cast drops the fraction, so half a unit is added away from zero first: 16383.5
            // becomes 16384 and -16383.5 becomes -16384.
            out[written + i] = static_cast<std::int16_t>(scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f);
        }
        written += got;
        if (got == 0) break;
    }
    return written;
}

std::vector<MusicVectors> AvailableMusicVectors() {
    std::vector<MusicVectors> available{MusicVectors::kPlain};
    if (WidestVectors() != MusicVectors::kPlain) available.push_back(MusicVectors::kAvx2);
    if (WidestVectors() == MusicVectors::kAvx512) available.push_back(MusicVectors::kAvx512);
    return available;
}

bool MusicStream::UseVectors(MusicVectors vectors) {
    const std::vector<MusicVectors> available = AvailableMusicVectors();
    if (std::find(available.begin(), available.end(), vectors) == available.end()) return false;
    state_->vectors = vectors;
    return true;
}

bool MusicStream::Finished() const { return state_->position >= state_->lengthFrames; }
double MusicStream::LengthSeconds() const {
    return static_cast<double>(state_->lengthFrames) / static_cast<double>(state_->rate);
}
std::size_t MusicStream::LengthFrames() const { return state_->lengthFrames; }
std::size_t MusicStream::PositionFrames() const { return state_->position; }
int MusicStream::SampleRate() const { return state_->rate; }

// The score is counted in full although streams of the same track may share it, so adding up
// several streams can count it more than once. Heap memory of the voice names is left out.
std::size_t MusicStream::MemoryBytes() const {
    const State& s = *state_;
    std::size_t bytes = sizeof(MusicStream) + sizeof(State);
    bytes += s.setups.capacity() * sizeof(VoiceSetup) + s.tones.capacity() * sizeof(ToneVoice);
    for (const DelayLine& line : s.combs) bytes += line.buffer.capacity() * sizeof(float);
    for (const DelayLine& line : s.allpasses) bytes += line.buffer.capacity() * sizeof(float);
    if (s.score) {
        bytes += sizeof(MusicScore) + s.score->events.capacity() * sizeof(NoteEvent);
        bytes += s.score->voices.capacity() * sizeof(MusicVoice);
    }
    return bytes;
}

std::string_view MusicScoreText(int track) {
    // The second limit also protects LoadMusicScore's cache, which has kMusicTrackCount entries.
    if (track < 0 || track >= music_data::kScoreCount || track >= kMusicTrackCount) return {};
    return music_data::kScores[track];
}

// Returns null for a track without text. A score that failed to parse is still returned and
// cached, with its error set, and Setup turns it into an empty stream.
std::shared_ptr<const MusicScore> LoadMusicScore(int track) {
    if (MusicScoreText(track).empty()) return nullptr;
    static std::mutex mutex;
    // Weak references let a score be freed with its last user; the next request then parses it
    // again.
    static std::array<std::weak_ptr<const MusicScore>, kMusicTrackCount> cache;
    // Held during parsing too, so two threads asking for the same track get one score, not two.
    const std::lock_guard<std::mutex> lock(mutex);
    std::shared_ptr<const MusicScore> score = cache[static_cast<std::size_t>(track)].lock();
    if (!score) {
        score = std::make_shared<const MusicScore>(ParseMusicScore(MusicScoreText(track)));
        cache[static_cast<std::size_t>(track)] = score;
    }
    return score;
}

}  // namespace content
