#pragma once
// The background music's scores: a small text notation, and the parser that turns a score into note
// events once, when its track is first played. The twelve scores themselves are data
// (src/content/music/*.score, embedded into the program at build time).
//
// The notation, one statement a line; `#` starts a comment:
//
//   tempo 96                 quarter notes a minute (a section may set its own)
//   meter 4/4                bar length, checked at every `|`
//   swing 16 58              off-beat sixteenths (or 8 for eighths) start at 58 % of their pair (50: straight)
//   gain -3                  the track's master gain in dB
//   tail 2.5                 seconds after the form for the last notes to ring out (the end fades to silence)
//   voice lead square vol=0.3 attack=0.01 ...   a voice: name, instrument preset, overrides (see below)
//   pattern riff: C3/8 C3 G2 Bb2          a named phrase; a second `pattern riff:` line continues it
//   section A tempo=100                   a section; the lines after it give each voice's part:
//     lead: E4/4 G4/8 A4 | B4/2 r/2       (a voice's line may be repeated to continue its part)
//   form intro A A B A^2 ending           the order of the sections; `^2` transposes a section up 2 semitones
//
// A part is a sequence of
//   C4/8   a note: letter, optional # or b, octave (C4 is middle C), optional duration;
//          the duration is /N (a 1/N note; /12 is an eighth-note triplet), dotted with `.`, summed with `+`
//          (`/2+8` is a half tied to an eighth), multiplied with `*` (`r/1*4` is four bars' rest);
//          a note without a duration takes the previous one in the line (a line starts with /4)
//   r      a rest                         k s h ...   a drum hit (in a voice of the `kit` instrument)
//   [C4 E4 G4]/2   notes sounding together  {Dm7}/1   a chord by name, voiced in the voice's `low=` octave
//   C4!  C4?       an accented or a soft note      v60   velocity of the notes that follow, in percent
//   (...)x4        a repeated group        $riff  $riff^-5   a pattern, optionally transposed
//   |              a bar line: an error unless it falls on a bar boundary
// Every voice of a section must be as long as the section (or silent in it), so parts cannot drift.
//
// Drums: k kick, s snare, h hat, o open hat, c crash, p clap, lt mt ht low/mid/high tom, rs rim, sh shaker.
// Chord names: root and quality, one of (none) m 7 m7 maj7 6 m6 9 m9 add9 sus2 sus4 dim aug 5.
//
// Instrument presets: sine square saw pluck bell epiano organ pad strings brass bass subbass kit.
// Overrides (key=value): vol, attack, decay, sustain, release, cutoff, env (filter envelope in Hz),
// fdecay, reso, keytrack, detune (cents of the second oscillator), interval (its offset in semitones),
// mix2, pw (pulse width), fmratio, fmindex, fmdecay, vibrato (cents), vibhz, vibdelay, glide, gate,
// reverb, poly, low (lowest note of a named chord), arp (up, down, updown: chords become arpeggios),
// rate (arpeggio note value), octaves (arpeggio range).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace content {

enum class Waveform : std::uint8_t { kNone, kSine, kTriangle, kSaw, kSquare, kOrgan, kFm };
enum class ArpMode : std::uint8_t { kOff, kUp, kDown, kUpDown };

enum class Drum : std::uint8_t {
    kKick,
    kSnare,
    kHat,
    kOpenHat,
    kCrash,
    kClap,
    kLowTom,
    kMidTom,
    kHighTom,
    kRim,
    kShaker,
};
inline constexpr int kDrumCount = 11;

// How one voice of a score sounds. Times are in seconds, levels are linear.
struct Instrument {
    bool drums = false;
    Waveform wave = Waveform::kSaw;
    Waveform wave2 = Waveform::kNone;  // an optional second oscillator
    float mix2 = 0.5f;                 // its level relative to the first
    float detuneCents = 0.0f;
    float interval2 = 0.0f;  // semitones between the oscillators
    float pulseWidth = 0.5f;
    float fmRatio = 1.0f;  // modulator frequency over carrier frequency (Waveform::kFm)
    float fmIndex = 0.0f;  // modulation index at the note's start, in radians
    float fmDecay = 0.5f;  // time constant of the index's fall
    float attack = 0.005f;
    float decay = 0.2f;  // time constant of the fall to the sustain level
    float sustain = 0.7f;
    float release = 0.15f;  // time constant of the fall after the note ends
    float cutoffHz = 0.0f;  // low-pass cutoff at rest; 0 leaves the voice unfiltered
    float filterEnvHz = 0.0f;  // added to the cutoff at the note's start, falling with fdecay
    float filterDecay = 0.2f;
    float resonance = 0.7f;  // the filter's Q
    float keyTrack = 0.5f;   // the cutoff follows the pitch by this power of the frequency ratio to C4
    float vibratoCents = 0.0f;
    float vibratoHz = 5.0f;
    float vibratoDelay = 0.25f;
    float glide = 0.0f;  // time constant of a glide between the notes of a one-note voice
    float gate = 0.9f;   // share of a note's written length it is held
    float volume = 0.3f;
    float reverb = 0.1f;  // send to the shared reverb
    int polyphony = 4;
    int chordLow = 55;  // MIDI note: named chords are voiced in [low, low + 12)
    ArpMode arp = ArpMode::kOff;
    int arpRate = 16;
    int arpOctaves = 1;
};

struct MusicVoice {
    std::string name;
    Instrument instrument;
};

// One note of the expanded score. `key` is a MIDI note, or a Drum for a voice of the kit.
struct NoteEvent {
    double startSeconds = 0.0;
    float gateSeconds = 0.0f;
    std::uint8_t voice = 0;
    std::uint8_t key = 0;
    std::uint8_t velocity = 100;  // percent of the voice's volume
};

struct MusicScore {
    std::vector<MusicVoice> voices;
    std::vector<NoteEvent> events;  // in order of start
    double formSeconds = 0.0;       // the sections end to end
    double lengthSeconds = 0.0;     // with the tail
    float gainDecibels = 0.0f;
    float tailSeconds = 2.0f;
    std::string error;  // empty when the score parsed; else "line N: what is wrong"
    bool Ok() const { return error.empty(); }
};

// Parses a score written in the notation above. On an error the score has no events and says why.
MusicScore ParseMusicScore(std::string_view text);

}  // namespace content
