/*
 * Turns the text of a music score into a MusicScore: voices with their instruments, and one list
 * of note events sorted by start time in seconds. Lines are read in order; patterns and the parts
 * of sections are collected as items placed in beats, and only after the last line does Finish
 * walk the form and turn them into seconds with tempo, swing, gate and transposition. A name must
 * be declared before a line uses it, so voices come before their parts, patterns before their uses
 * and sections before the form. The first error ends the parse, and the result then carries only
 * its message.
 */
#include "content/MusicScore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace content {

namespace {

// Beats are sums of fractions such as 4/12, which doubles hold only approximately. Comparisons of
// beats allow this much slack, so that twelve triplet eighths still fill a bar of 4.
constexpr double kEpsilon = 1e-6;
// AddEvent stores a voice's index in a uint8_t, so this limit must not grow beyond 256.
constexpr int kMaxVoices = 16;
constexpr int kMaxPatternDepth = 8;
constexpr int kDefaultVelocity = 80;
// Percentages of the velocity in force, applied in integers: from 80, '!' gives 80 * 125 / 100 =
// 100 and '?' gives 80 * 55 / 100 = 44.
constexpr int kAccentPercent = 125;
constexpr int kSoftPercent = 55;

// The instrument presets a voice starts from; a score adjusts them with key=value overrides.
struct Preset {
    // The word a voice statement picks the preset by. It must be free of spaces, where TakeWord
    // stops, and unique, since the search takes the first match.
    const char* name;
    Instrument instrument;
};

// Sets the values nearly all presets choose for themselves; the other fields keep Instrument's
// defaults until the caller changes them. Eight floats stand side by side here, so two swapped
// arguments still compile.
Instrument MakeInstrument(Waveform wave, float attack, float decay, float sustain, float release, float cutoff,
                          float filterEnv, float volume, float reverb, int polyphony) {
    Instrument instrument;
    instrument.wave = wave;
    instrument.attack = attack;
    instrument.decay = decay;
    instrument.sustain = sustain;
    instrument.release = release;
    instrument.cutoffHz = cutoff;
    instrument.filterEnvHz = filterEnv;
    instrument.volume = volume;
    instrument.reverb = reverb;
    instrument.polyphony = polyphony;
    return instrument;
}

// Each block builds its own instrument and copies it into the list, so a setting made for one
// preset cannot leak into the next.
std::vector<Preset> BuildPresets() {
    std::vector<Preset> presets;
    {  // a soft flute- or whistle-like lead
        Instrument i = MakeInstrument(Waveform::kSine, 0.02f, 0.3f, 0.8f, 0.12f, 0.0f, 0.0f, 0.30f, 0.20f, 2);
        i.wave2 = Waveform::kTriangle;
        i.mix2 = 0.25f;
        i.interval2 = 12.0f;
        i.vibratoCents = 14.0f;
        presets.push_back({"sine", i});
    }
    {  // a mellow pulse lead
        Instrument i = MakeInstrument(Waveform::kSquare, 0.008f, 0.25f, 0.6f, 0.1f, 1800.0f, 1400.0f, 0.18f, 0.15f, 2);
        i.pulseWidth = 0.35f;
        i.filterDecay = 0.15f;
        i.vibratoCents = 10.0f;
        presets.push_back({"square", i});
    }
    {  // a filtered saw lead
        Instrument i = MakeInstrument(Waveform::kSaw, 0.01f, 0.3f, 0.6f, 0.12f, 1500.0f, 1800.0f, 0.16f, 0.15f, 2);
        i.wave2 = Waveform::kSaw;
        i.detuneCents = 8.0f;
        i.mix2 = 0.6f;
        i.vibratoCents = 10.0f;
        presets.push_back({"saw", i});
    }
    {  // plucked strings: a bright attack that closes quickly, no sustain
        Instrument i = MakeInstrument(Waveform::kSaw, 0.002f, 0.18f, 0.0f, 0.12f, 700.0f, 3500.0f, 0.22f, 0.2f, 6);
        i.filterDecay = 0.07f;
        i.wave2 = Waveform::kSquare;
        i.mix2 = 0.4f;
        i.detuneCents = 5.0f;
        presets.push_back({"pluck", i});
    }
    {  // FM bell / glockenspiel
        Instrument i = MakeInstrument(Waveform::kFm, 0.002f, 0.6f, 0.0f, 0.5f, 0.0f, 0.0f, 0.20f, 0.3f, 6);
        i.fmRatio = 3.5f;
        i.fmIndex = 2.2f;
        i.fmDecay = 0.25f;
        presets.push_back({"bell", i});
    }
    {  // electric piano: FM at unison ratio, a soft bark that fades
        Instrument i = MakeInstrument(Waveform::kFm, 0.003f, 0.8f, 0.25f, 0.25f, 0.0f, 0.0f, 0.20f, 0.2f, 8);
        i.fmRatio = 1.0f;
        i.fmIndex = 1.6f;
        i.fmDecay = 0.35f;
        presets.push_back({"epiano", i});
    }
    {  // drawbar organ
        Instrument i = MakeInstrument(Waveform::kOrgan, 0.01f, 0.3f, 0.9f, 0.08f, 3000.0f, 0.0f, 0.14f, 0.2f, 6);
        presets.push_back({"organ", i});
    }
    {  // warm pad: two detuned saws through a low cutoff, slow attack and release
        Instrument i = MakeInstrument(Waveform::kSaw, 0.35f, 1.0f, 0.8f, 0.6f, 900.0f, 300.0f, 0.08f, 0.45f, 8);
        i.wave2 = Waveform::kSaw;
        i.detuneCents = 12.0f;
        i.mix2 = 0.9f;
        i.filterDecay = 0.8f;
        i.keyTrack = 0.3f;
        // With a gate of 1 a note is held for its whole written length, so that successive chords
        // meet without a gap; AddEvent multiplies the length by this.
        i.gate = 1.0f;
        presets.push_back({"pad", i});
    }
    {  // string ensemble
        Instrument i = MakeInstrument(Waveform::kSaw, 0.18f, 0.8f, 0.85f, 0.4f, 1600.0f, 400.0f, 0.08f, 0.4f, 8);
        i.wave2 = Waveform::kSaw;
        i.detuneCents = 9.0f;
        i.mix2 = 0.8f;
        i.vibratoCents = 6.0f;
        i.vibratoDelay = 0.4f;
        i.gate = 1.0f;
        presets.push_back({"strings", i});
    }
    {  // brass: the filter opens with the attack
        Instrument i = MakeInstrument(Waveform::kSaw, 0.04f, 0.4f, 0.7f, 0.15f, 700.0f, 1600.0f, 0.12f, 0.25f, 6);
        i.filterDecay = 0.3f;
        i.wave2 = Waveform::kSaw;
        i.detuneCents = 6.0f;
        i.mix2 = 0.7f;
        i.vibratoCents = 8.0f;
        i.vibratoDelay = 0.35f;
        presets.push_back({"brass", i});
    }
    {  // bass: a saw and a square, a short filter bark
        Instrument i = MakeInstrument(Waveform::kSaw, 0.004f, 0.3f, 0.6f, 0.06f, 500.0f, 1000.0f, 0.26f, 0.02f, 2);
        i.wave2 = Waveform::kSquare;
        i.detuneCents = -6.0f;
        i.mix2 = 0.5f;
        i.filterDecay = 0.12f;
        i.keyTrack = 0.8f;
        i.resonance = 1.1f;
        presets.push_back({"bass", i});
    }
    {  // round sub bass
        Instrument i = MakeInstrument(Waveform::kTriangle, 0.006f, 0.4f, 0.8f, 0.07f, 0.0f, 0.0f, 0.34f, 0.0f, 2);
        i.wave2 = Waveform::kSine;
        i.mix2 = 0.6f;
        presets.push_back({"subbass", i});
    }
    {
        // Starts from the plain defaults, as drum hits do not go through MakeInstrument's choices.
        // The drums flag is what PlacePart tests: it admits only drum items to such a voice and
        // ignores the gate for them.
        Instrument i;
        i.drums = true;
        i.volume = 0.5f;
        i.reverb = 0.08f;
        presets.push_back({"kit", i});
    }
    return presets;
}

// Built at the first call and shared from then on. Voice copies the instrument out before applying
// overrides, so the table itself stays unchanged.
const std::vector<Preset>& Presets() {
    static const std::vector<Preset> presets = BuildPresets();
    return presets;
}

// Sound reads a run of lower-case letters and compares it whole with these names, so a name must
// be made of lower-case letters only. A lone "r" is taken by Sequence as a rest before it gets
// that far.
struct DrumName {
    const char* name;
    Drum drum;
};
constexpr std::array<DrumName, kDrumCount> kDrumNames = {{
    {"k", Drum::kKick},
    {"s", Drum::kSnare},
    {"h", Drum::kHat},
    {"o", Drum::kOpenHat},
    {"c", Drum::kCrash},
    {"p", Drum::kClap},
    {"lt", Drum::kLowTom},
    {"mt", Drum::kMidTom},
    {"ht", Drum::kHighTom},
    {"rs", Drum::kRim},
    {"sh", Drum::kShaker},
}};

// A chord's shape in semitones above its root. The array has room for five tones; only the first
// count entries are read, and the zeros behind them are padding, not further roots.
struct ChordQuality {
    const char* name;
    std::array<int, 5> intervals;
    int count;
};
// The text after the root must equal one of these names exactly. Intervals beyond 12, such as the
// 14 of a ninth, are folded back into one octave by PlacePart, so there 14 sounds the same key as
// 2 would.
constexpr std::array<ChordQuality, 15> kChordQualities = {{
    {"", {0, 4, 7}, 3},
    {"m", {0, 3, 7}, 3},
    {"7", {0, 4, 7, 10}, 4},
    {"m7", {0, 3, 7, 10}, 4},
    {"maj7", {0, 4, 7, 11}, 4},
    {"6", {0, 4, 7, 9}, 4},
    {"m6", {0, 3, 7, 9}, 4},
    {"9", {0, 4, 7, 10, 14}, 5},
    {"m9", {0, 3, 7, 10, 14}, 5},
    {"add9", {0, 4, 7, 14}, 4},
    {"sus2", {0, 2, 7}, 3},
    {"sus4", {0, 5, 7}, 3},
    {"dim", {0, 3, 6}, 3},
    {"aug", {0, 4, 8}, 3},
    {"5", {0, 7}, 2},
}};

// The kind decides what a transposition does to the key: a note is shifted, a chord tone is
// shifted and then folded into the voice's chord octave, and a drum is left alone.
enum class ItemKind : std::uint8_t { kNote, kDrum, kChordTone };

// One sounding thing of a part, in beats (quarter notes) from the part's start. Notes of one chord share
// a group number.
struct Item {
    double beat = 0.0;
    double length = 0.0;
    int key = 0;  // MIDI note, Drum, or a pitch class for a named chord's tone
    int velocity = kDefaultVelocity;
    ItemKind kind = ItemKind::kNote;
    // -1 marks a single sound, which is played as written even in a voice with an arpeggio.
    int group = -1;
};

// A run of items with its length in beats. The length is also the writing position: new sounds
// start there and then push it on, so rests need no item of their own.
struct Part {
    std::vector<Item> items;
    double length = 0.0;
    bool empty = true;  // no token at all (a silent voice)

    // Copies another part behind this one: its beats are moved by the present length and its keys
    // by transpose semitones. Drum keys are enum values, not pitches, so shifting them would pick
    // another drum. Chord tones are shifted here before they are folded into their octave, which
    // works because folding only looks at the pitch class.
    void Append(const Part& other, int transpose) {
        for (Item item : other.items) {
            item.beat += length;
            if (item.kind != ItemKind::kDrum) {
                item.key += transpose;
            }
            items.push_back(item);
        }
        // Grows only after the loop, because every copied item needs the old length as its offset.
        length += other.length;
        empty = empty && other.empty;
    }
};

// One named stretch of music as it was read. Its line number is kept for the checks in Finish,
// which run when the reading position is long past it.
struct Section {
    std::string name;
    double tempo = 0.0;  // 0: the score's tempo
    // Indexed like voices_. StartSection creates a part for each voice known so far, and Voice
    // adds one to every section that already exists.
    std::vector<Part> parts;  // one per voice
    int line = 0;
};

// One step of the form: an index into sections_, which stays valid because sections are only ever
// added at the end, and a shift in semitones for this playing of it.
struct FormEntry {
    int section = 0;
    int transpose = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsNameChar(char c) {
    return IsLower(c) || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '\'' || c == '-';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Splits off the first word (up to a space) of text.
std::string_view TakeWord(std::string_view& text) {
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    const std::string_view word = text.substr(0, end);
    // The remainder is trimmed too, so callers can loop until the text is empty without meeting an
    // empty last word.
    text = Trim(text.substr(end));
    return word;
}

// Accepts the text only if strtod consumes all of it, so "120x" fails, as do infinities and NaN.
// The copy is needed because strtod wants a terminated string, which a string_view does not
// promise.
bool ParseNumber(std::string_view text, double& value) {
    if (text.empty()) return false;
    const std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size() && std::isfinite(value);
}

// Pitch class of a note letter with an optional accidental; advances pos past them. -1 when there is none.
int ParsePitchClass(std::string_view text, std::size_t& pos) {
    static constexpr std::array<int, 7> kLetters = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pos >= text.size() || text[pos] < 'A' || text[pos] > 'G') return -1;
    int pitchClass = kLetters[static_cast<std::size_t>(text[pos] - 'A')];
    ++pos;
    if (pos < text.size() && text[pos] == '#') {
        ++pitchClass;
        ++pos;
    } else if (pos < text.size() && text[pos] == 'b') {
        --pitchClass;
        ++pos;
    }
    // Not wrapped into 0..11, so that the octave sum comes out right: B# gives 12, and B#3 becomes
    // 4 * 12 + 12 = 60, the same key as C4.
    return pitchClass;
}

// A full note name such as "Bb3" as a MIDI note (C4 = 60); -1 when the text is not one.
int ParseNoteName(std::string_view text) {
    std::size_t pos = 0;
    const int pitchClass = ParsePitchClass(text, pos);
    if (pitchClass < 0) return -1;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative) ++pos;
    // Exactly one digit must remain, and it must end the text: "C4" passes, while "C" and "C10" do
    // not.
    if (pos + 1 != text.size() || !IsDigit(text[pos])) return -1;
    const int octave = (text[pos] - '0') * (negative ? -1 : 1);
    // Octave -1 starts at MIDI note 0, hence the + 1: "Bb3" is 4 * 12 + 10 = 58.
    return (octave + 1) * 12 + pitchClass;
}

// Holds everything gathered from one score. Nothing resets the members, and Parse moves the voices
// and events out, so a Parser serves for a single text.
class Parser {
public:
    // Cuts the text into lines, strips comments and hands what is left to Statement, stopping at
    // the first error. Empty lines are counted as well, so that line numbers in messages match the
    // text.
    MusicScore Parse(std::string_view text) {
        int lineNumber = 0;
        while (!text.empty() && error_.empty()) {
            ++lineNumber;
            line_ = lineNumber;
            const std::size_t end = text.find('\n');
            std::string_view line = text.substr(0, end);
            text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
            const std::size_t comment = line.find('#');
            // '#' is also a sharp: a comment starts only at a line's start or after a space.
            for (std::size_t at = comment; at != std::string_view::npos; at = line.find('#', at + 1)) {
                if (at == 0 || IsSpace(line[at - 1])) {
                    line = line.substr(0, at);
                    break;
                }
            }
            line = Trim(line);
            if (!line.empty()) Statement(line);
        }
        if (error_.empty()) Finish();
        MusicScore score;
        // A failed parse returns a fresh score with only the message set, so half-read voices or
        // events never reach the caller.
        if (!error_.empty()) {
            score.error = error_;
            return score;
        }
        score.voices = std::move(voices_);
        score.events = std::move(events_);
        score.formSeconds = formSeconds_;
        score.tailSeconds = static_cast<float>(tail_);
        score.lengthSeconds = formSeconds_ + tail_;
        score.gainDecibels = static_cast<float>(gain_);
        return score;
    }

private:
    // Per line: the duration a note without one takes, and the velocity.
    struct LineState {
        double length = 1.0;
        int velocity = kDefaultVelocity;
    };

    // Keeps the first message only; later ones are mostly consequences of it. It does not throw or
    // leave the calling method, so callers must return, break or test error_ themselves, and code
    // running after it must cope with incomplete values.
    void Fail(const std::string& message) {
        if (error_.empty()) error_ = "line " + std::to_string(line_) + ": " + message;
    }

    // Picks the handler by the line's first word. Tempo, swing, gain and tail are single values
    // that are used after all lines are read, so the last statement of each holds for the whole
    // score, wherever it stands.
    void Statement(std::string_view line) {
        std::string_view rest = line;
        const std::string_view keyword = TakeWord(rest);
        if (keyword == "tempo") {
            if (!ParseNumber(rest, tempo_) || tempo_ <= 0.0) Fail("bad tempo");
        } else if (keyword == "meter") {
            Meter(rest);
        } else if (keyword == "swing") {
            Swing(rest);
        } else if (keyword == "gain") {
            if (!ParseNumber(rest, gain_)) Fail("bad gain");
        } else if (keyword == "tail") {
            if (!ParseNumber(rest, tail_) || tail_ < 0.0) Fail("bad tail");
        } else if (keyword == "voice") {
            Voice(rest);
        } else if (keyword == "pattern") {
            Pattern(rest);
        } else if (keyword == "section") {
            StartSection(rest);
        } else if (keyword == "form") {
            Form(rest);
        } else if (!keyword.empty() && keyword.back() == ':') {
            // The line was trimmed before, so the keyword starts at 0 and its size is where the
            // notes begin. The colon is dropped from the name.
            VoiceLine(keyword.substr(0, keyword.size() - 1), line.substr(keyword.size()));
        } else {
            Fail("unknown statement '" + std::string(keyword) + "'");
        }
    }

    // Stores the bar length in quarter notes: 6/8 gives 6 * 4 / 8 = 3. Sequence uses it while
    // reading, so unlike the tempo a new meter affects only the lines after it.
    void Meter(std::string_view text) {
        text = Trim(text);
        const std::size_t slash = text.find('/');
        double count = 0.0;
        double unit = 0.0;
        if (slash == std::string_view::npos || !ParseNumber(text.substr(0, slash), count) ||
            !ParseNumber(text.substr(slash + 1), unit) || count <= 0.0 || unit <= 0.0) {
            Fail("bad meter");
            return;
        }
        barBeats_ = count * 4.0 / unit;
    }

    // Takes the swung unit and the percentage of a pair that its first note gets. For "8 66" the
    // unit is 4 / 8 = 0.5 beats and the share 0.66; 50 would leave the beats where they are.
    void Swing(std::string_view text) {
        double unit = 0.0;
        double percent = 0.0;
        if (!ParseNumber(TakeWord(text), unit) || !ParseNumber(text, percent) || (unit != 8.0 && unit != 16.0) ||
            percent < 50.0 || percent > 75.0) {
            Fail("swing wants a unit (8 or 16) and a share from 50 to 75");
            return;
        }
        swingUnit_ = 4.0 / unit;
        swingShare_ = percent / 100.0;
    }

    // Declares a voice: a new name, a preset and any number of key=value settings. The voice's
    // position in voices_ becomes its number in parts and events.
    void Voice(std::string_view text) {
        const std::string name(TakeWord(text));
        const std::string_view presetName = TakeWord(text);
        if (name.empty() || VoiceIndex(name) >= 0) {
            Fail("a voice needs a new name");
            return;
        }
        if (static_cast<int>(voices_.size()) >= kMaxVoices) {
            Fail("too many voices");
            return;
        }
        const auto& presets = Presets();
        const auto preset = std::find_if(presets.begin(), presets.end(),
                                         [&](const Preset& p) { return presetName == p.name; });
        if (preset == presets.end()) {
            Fail("unknown instrument '" + std::string(presetName) + "'");
            return;
        }
        // A copy of the preset, so the overrides that follow change this voice alone.
        MusicVoice voice{name, preset->instrument};
        while (!text.empty() && error_.empty()) {
            Override(TakeWord(text), voice.instrument);
        }
        voices_.push_back(std::move(voice));
        // Keeps the parts of sections that were opened earlier in step with voices_; without it, a
        // line for the new voice in the current section would index past the end.
        for (Section& section : sections_) section.parts.emplace_back();
    }

    // Applies one key=value setting. Settings that take words, and "low" given as a note name, are
    // dealt with first, because everything after them must parse as a number.
    void Override(std::string_view setting, Instrument& instrument) {
        const std::size_t equals = setting.find('=');
        if (equals == std::string_view::npos) {
            Fail("expected key=value, got '" + std::string(setting) + "'");
            return;
        }
        const std::string_view key = setting.substr(0, equals);
        const std::string_view text = setting.substr(equals + 1);
        if (key == "arp") {
            if (text == "up") instrument.arp = ArpMode::kUp;
            else if (text == "down") instrument.arp = ArpMode::kDown;
            else if (text == "updown") instrument.arp = ArpMode::kUpDown;
            else if (text == "off") instrument.arp = ArpMode::kOff;
            else Fail("arp is up, down, updown or off");
            return;
        }
        // Accepts a note name, as in low=C3 for 48. Text that is not one falls through to the
        // numeric settings, so low=48 means the same.
        if (key == "low" && ParseNoteName(text) >= 0) {
            instrument.chordLow = ParseNoteName(text);
            return;
        }
        if (key == "wave" || key == "wave2") {
            static constexpr std::array<std::pair<const char*, Waveform>, 7> kWaves = {{
                {"none", Waveform::kNone}, {"sine", Waveform::kSine}, {"tri", Waveform::kTriangle},
                {"saw", Waveform::kSaw}, {"square", Waveform::kSquare}, {"organ", Waveform::kOrgan},
                {"fm", Waveform::kFm},
            }};
            const auto wave = std::find_if(kWaves.begin(), kWaves.end(), [&](const auto& w) { return text == w.first; });
            if (wave == kWaves.end() || (key == "wave" && wave->second == Waveform::kNone)) {
                Fail("unknown wave '" + std::string(text) + "'");
            } else {
                (key == "wave" ? instrument.wave : instrument.wave2) = wave->second;
            }
            return;
        }
        double value = 0.0;
        if (!ParseNumber(text, value)) {
            Fail("bad value in '" + std::string(setting) + "'");
            return;
        }
        const auto f = static_cast<float>(value);
        // Maps each key to the field it sets in this very instrument; the pointers live only for
        // this call. A new float setting needs just a row here.
        const std::pair<const char*, float*> floats[] = {
            {"vol", &instrument.volume},       {"attack", &instrument.attack},
            {"decay", &instrument.decay},      {"sustain", &instrument.sustain},
            {"release", &instrument.release},  {"cutoff", &instrument.cutoffHz},
            {"env", &instrument.filterEnvHz},  {"fdecay", &instrument.filterDecay},
            {"reso", &instrument.resonance},   {"keytrack", &instrument.keyTrack},
            {"detune", &instrument.detuneCents}, {"interval", &instrument.interval2},
            {"mix2", &instrument.mix2},        {"pw", &instrument.pulseWidth},
            {"fmratio", &instrument.fmRatio},  {"fmindex", &instrument.fmIndex},
            {"fmdecay", &instrument.fmDecay},  {"vibrato", &instrument.vibratoCents},
            {"vibhz", &instrument.vibratoHz},  {"vibdelay", &instrument.vibratoDelay},
            {"glide", &instrument.glide},      {"gate", &instrument.gate},
            {"reverb", &instrument.reverb},
        };
        for (const auto& [name, field] : floats) {
            if (key == name) {
                *field = f;
                return;
            }
        }
        const std::pair<const char*, int*> ints[] = {
            {"poly", &instrument.polyphony}, {"low", &instrument.chordLow},
            {"rate", &instrument.arpRate},   {"octaves", &instrument.arpOctaves},
        };
        for (const auto& [name, field] : ints) {
            if (key == name) {
                *field = static_cast<int>(value);
                // Excludes 0 among others: Arpeggio divides by the rate, and a step of 4 / 0 beats
                // would be meaningless.
                if (*field < 1 || *field > 127) Fail("'" + std::string(key) + "' is out of range");
                return;
            }
        }
        Fail("unknown setting '" + std::string(key) + "'");
    }

    // Reads the notes into a stored part right away. A second line with the same name finds that
    // part and continues it, and a "$name" copies what has been read up to that point, so later
    // lines do not change earlier uses.
    void Pattern(std::string_view text) {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            Fail("pattern NAME: notes");
            return;
        }
        const std::string name(Trim(text.substr(0, colon)));
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameChar)) {
            Fail("bad pattern name");
            return;
        }
        Part& pattern = patterns_[name];
        LineState state;
        Sequence(text.substr(colon + 1), pattern, state, 0);
    }

    // Opens a section, which then receives all voice lines until the next one. Names must be new,
    // since the form refers to sections by name.
    void StartSection(std::string_view text) {
        Section section;
        section.name = std::string(TakeWord(text));
        section.line = line_;
        if (section.name.empty() || FindSection(section.name) >= 0) {
            Fail("a section needs a new name");
            return;
        }
        while (!text.empty()) {
            const std::string_view setting = TakeWord(text);
            // The prefix is compared first, so substr(6) runs only on text that has at least six
            // characters.
            if (setting.substr(0, 6) != "tempo=" || !ParseNumber(setting.substr(6), section.tempo) ||
                section.tempo <= 0.0) {
                Fail("a section takes only tempo=BPM");
                return;
            }
        }
        section.parts.resize(voices_.size());
        sections_.push_back(std::move(section));
    }

    // Adds notes to a voice's part in the section opened last. Several lines for one voice
    // continue each other, as Sequence writes from the part's present length, but each line starts
    // again with quarter notes and the default velocity.
    void VoiceLine(std::string_view name, std::string_view text) {
        if (sections_.empty()) {
            Fail("a voice's part outside a section");
            return;
        }
        const int voice = VoiceIndex(name);
        if (voice < 0) {
            Fail("unknown voice '" + std::string(name) + "'");
            return;
        }
        Part& part = sections_.back().parts[static_cast<std::size_t>(voice)];
        LineState state;
        Sequence(text, part, state, 0);
    }

    // Reads the order of play, for example "A B A^2", where the last A sounds two semitones
    // higher. Only sections above this line can be found, and only one form is allowed.
    void Form(std::string_view text) {
        if (!form_.empty()) {
            Fail("a second form");
            return;
        }
        while (!text.empty() && error_.empty()) {
            const std::string_view word = TakeWord(text);
            const std::size_t caret = word.find('^');
            FormEntry entry;
            // Without a caret the position is npos, and substr then yields the whole word.
            entry.section = FindSection(word.substr(0, caret));
            double transpose = 0.0;
            if (entry.section < 0) {
                Fail("unknown section '" + std::string(word.substr(0, caret)) + "'");
            } else if (caret != std::string_view::npos && !ParseNumber(word.substr(caret + 1), transpose)) {
                Fail("bad transposition in '" + std::string(word) + "'");
            }
            // An entry with a failed section index may be stored here, but the error keeps Finish
            // from running and using it.
            entry.transpose = static_cast<int>(transpose);
            form_.push_back(entry);
        }
        if (form_.empty()) Fail("an empty form");
    }

    int VoiceIndex(std::string_view name) const {
        for (std::size_t i = 0; i < voices_.size(); ++i) {
            if (voices_[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    int FindSection(std::string_view name) const {
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            if (sections_[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    // ---- sequences ----

    // Reads an unsigned integer at pos; -1 when there is none.
    static int Integer(std::string_view text, std::size_t& pos) {
        if (pos >= text.size() || !IsDigit(text[pos])) return -1;
        int value = 0;
        // The limit keeps long digit runs from overflowing the int: reading stops at the latest
        // after a value of 100000 or more is reached, so the result stays below 1000000.
        while (pos < text.size() && IsDigit(text[pos]) && value < 100000) {
            value = value * 10 + (text[pos] - '0');
            ++pos;
        }
        return value;
    }

    // An optional duration (/N. + ... * M) and mark (! or ?) after a note; updates the line's duration.
    void Duration(std::string_view text, std::size_t& pos, LineState& state, int& velocity) {
        if (pos < text.size() && text[pos] == '/') {
            double length = 0.0;
            do {
                ++pos;
                const int divisor = Integer(text, pos);
                if (divisor <= 0) {
                    Fail("bad duration");
                    return;
                }
                // Durations are note values while beats are quarters, so /8 is 0.5 beats and /12,
                // a triplet eighth, is 1/3. A dot belongs to its own term: /4.+16 is 1.5 + 0.25 =
                // 1.75 beats.
                double term = 4.0 / divisor;
                if (pos < text.size() && text[pos] == '.') {
                    term *= 1.5;
                    ++pos;
                }
                length += term;
            } while (pos < text.size() && text[pos] == '+');
            if (pos < text.size() && text[pos] == '*') {
                ++pos;
                const int count = Integer(text, pos);
                if (count <= 0) {
                    Fail("bad duration multiplier");
                    return;
                }
                // Multiplies the whole sum, not just its last term: /4+8*2 is (1 + 0.5) * 2 = 3
                // beats.
                length *= count;
            }
            // Remembered for the following notes, so "C4/8 D4 E4" gives three eighths.
            state.length = length;
        }
        // Starts from the line's velocity and never writes it back, so a mark affects only this
        // note or chord. It is read even when no duration was given.
        velocity = state.velocity;
        if (pos < text.size() && text[pos] == '!') {
            velocity = velocity * kAccentPercent / 100;
            ++pos;
        } else if (pos < text.size() && text[pos] == '?') {
            velocity = velocity * kSoftPercent / 100;
            ++pos;
        }
        // An accent can exceed the MIDI range: 120 * 125 / 100 = 150 becomes 127.
        velocity = std::clamp(velocity, 1, 127);
    }

    // One element inside [ ] or standing alone: a note or a drum. Returns false (with an error) if neither.
    bool Sound(std::string_view text, std::size_t& pos, Item& item) {
        // Capital letters A to G can only begin a note, as drum names are lower case; this one
        // test separates the two.
        if (pos < text.size() && text[pos] >= 'A' && text[pos] <= 'G') {
            const int pitchClass = ParsePitchClass(text, pos);
            const bool negative = pos < text.size() && text[pos] == '-';
            if (negative) ++pos;
            if (pos >= text.size() || !IsDigit(text[pos])) {
                Fail("a note needs an octave");
                return false;
            }
            // Octaves have a single digit, so a following digit would be read as the start of
            // another sound.
            const int octave = (text[pos++] - '0') * (negative ? -1 : 1);
            item.kind = ItemKind::kNote;
            item.key = (octave + 1) * 12 + pitchClass;
            return true;
        }
        const std::size_t start = pos;
        while (pos < text.size() && IsLower(text[pos])) ++pos;
        const std::string_view name = text.substr(start, pos - start);
        for (const DrumName& drum : kDrumNames) {
            if (name == drum.name) {
                item.kind = ItemKind::kDrum;
                item.key = static_cast<int>(drum.drum);
                return true;
            }
        }
        // When no letters were read, the message shows the character found instead. This is also
        // where an unclosed '[' ends up, as nothing is left to read.
        Fail("unknown note or drum '" + std::string(name.empty() ? text.substr(start, 1) : name) + "'");
        return false;
    }

    // Gives all the sounds the same start, length and velocity, then moves the part on once, so a
    // chord takes no more time than a single note.
    void AddItems(Part& part, std::vector<Item>& sounds, LineState& state, int velocity) {
        for (Item& item : sounds) {
            item.beat = part.length;
            item.length = state.length;
            item.velocity = velocity;
            part.items.push_back(item);
        }
        part.length += state.length;
        part.empty = false;
    }

    // Parses a sequence into part, from part.length on. `base` is the beat of the part's start in the
    // enclosing part (for bar checks); `depth` guards against patterns that use themselves.
    void Sequence(std::string_view text, Part& part, LineState& state, int depth, char close = '\0',
                  std::size_t* endPos = nullptr, double base = 0.0) {
        std::size_t pos = 0;
        std::vector<Item> sounds;
        while (error_.empty()) {
            while (pos < text.size() && IsSpace(text[pos])) ++pos;
            if (pos >= text.size()) {
                if (close != '\0') Fail(std::string("missing '") + close + "'");
                break;
            }
            // The order of the tests below matters: "v" with a digit is a velocity and "r" without
            // a further lower-case letter a rest, while "rs" has to get through to Sound as a
            // drum.
            const char c = text[pos];
            if (c == close) {
                ++pos;
                break;
            }
            sounds.clear();
            int velocity = state.velocity;
            if (c == '|') {
                ++pos;
                // Counted from the start of the enclosing part, so bar lines inside a group are
                // checked for its first pass. A pattern is read on its own, with its first beat as
                // the start of a bar.
                const double position = std::fmod(base + part.length, barBeats_);
                // Rounding can leave the position just above 0 or just below a full bar, so both
                // ends are tolerated.
                if (position > kEpsilon && barBeats_ - position > kEpsilon) {
                    Fail("bar line at beat " + std::to_string(part.length) + ", inside a bar");
                }
            } else if (c == '(') {
                Part group;
                std::size_t used = 0;
                // The group shares the line's state: in "(D4/8 E4/4)x2 F4" the F is a quarter. The
                // notes are parsed once, and the repeats below are exact copies.
                Sequence(text.substr(pos + 1), group, state, depth, ')', &used, base + part.length);
                // The inner call counts from behind the '(', so one is added to get back to this
                // text's positions.
                pos += 1 + used;
                if (pos >= text.size() || text[pos] != 'x') {
                    Fail("a group wants a repeat count: (...)xN");
                    break;
                }
                ++pos;
                const int count = Integer(text, pos);
                if (count <= 0) {
                    Fail("bad repeat count");
                    break;
                }
                for (int i = 0; i < count; ++i) part.Append(group, 0);
                part.empty = part.empty && group.empty;
            } else if (c == '$') {
                ++pos;
                const std::size_t start = pos;
                while (pos < text.size() && IsNameChar(text[pos]) && text[pos] != '-') ++pos;
                const std::string name(text.substr(start, pos - start));
                int transpose = 0;
                if (pos < text.size() && text[pos] == '^') {
                    ++pos;
                    const bool down = pos < text.size() && text[pos] == '-';
                    if (down) ++pos;
                    transpose = Integer(text, pos) * (down ? -1 : 1);
                }
                const auto pattern = patterns_.find(name);
                if (pattern == patterns_.end()) {
                    Fail("unknown pattern '" + name + "'");
                } else if (&pattern->second == &part || depth >= kMaxPatternDepth) {
                    Fail("pattern '" + name + "' uses itself");
                } else {
                    // Copies the notes instead of referring to them, and leaves the line's
                    // duration and velocity as they were before the pattern.
                    part.Append(pattern->second, transpose);
                }
            } else if (c == 'v' && pos + 1 < text.size() && IsDigit(text[pos + 1])) {
                ++pos;
                // Holds for the rest of the line, also when set inside a group.
                state.velocity = std::clamp(Integer(text, pos), 1, 127);
            } else if (c == 'r' && (pos + 1 >= text.size() || !IsLower(text[pos + 1]))) {
                ++pos;
                // A rest accepts a duration and passes it on to later notes; its velocity is not
                // used, as no item is created.
                Duration(text, pos, state, velocity);
                part.length += state.length;
                // A part of rests alone is not empty, so Finish checks its length like that of any
                // other.
                part.empty = false;
            } else if (c == '[') {
                ++pos;
                // All sounds up to the ']' carry this number, by which PlacePart recognises them
                // as one chord.
                const int group = nextGroup_++;
                while (error_.empty()) {
                    while (pos < text.size() && IsSpace(text[pos])) ++pos;
                    if (pos < text.size() && text[pos] == ']') {
                        ++pos;
                        break;
                    }
                    Item item;
                    item.group = group;
                    if (!Sound(text, pos, item)) break;
                    sounds.push_back(item);
                }
                // If Sound failed above, its message is already set and this one is ignored.
                if (sounds.empty()) Fail("an empty chord");
                Duration(text, pos, state, velocity);
                AddItems(part, sounds, state, velocity);
            } else if (c == '{') {
                ChordSymbol(text, pos, sounds);
                Duration(text, pos, state, velocity);
                AddItems(part, sounds, state, velocity);
            } else {
                Item item;
                if (!Sound(text, pos, item)) break;
                sounds.push_back(item);
                Duration(text, pos, state, velocity);
                AddItems(part, sounds, state, velocity);
            }
        }
        if (endPos != nullptr) *endPos = pos;
    }

    // Reads a chord name in braces and adds one item per tone, holding root plus interval without
    // an octave: {Am7} has the root 9 and gives 9, 12, 16 and 19. The octave is chosen later,
    // since it depends on the voice that plays the chord.
    void ChordSymbol(std::string_view text, std::size_t& pos, std::vector<Item>& sounds) {
        const std::size_t close = text.find('}', pos);
        if (close == std::string_view::npos) {
            Fail("missing '}'");
            return;
        }
        const std::string_view name = text.substr(pos + 1, close - pos - 1);
        // Moved past the brace before the name is checked, so that a duration directly after it
        // can be read.
        pos = close + 1;
        std::size_t at = 0;
        const int root = ParsePitchClass(name, at);
        const std::string_view quality = name.substr(std::min(at, name.size()));
        const auto found = std::find_if(kChordQualities.begin(), kChordQualities.end(),
                                        [&](const ChordQuality& q) { return quality == q.name; });
        if (root < 0 || found == kChordQualities.end()) {
            Fail("unknown chord '" + std::string(name) + "'");
            return;
        }
        const int group = nextGroup_++;
        for (int i = 0; i < found->count; ++i) {
            Item item;
            item.kind = ItemKind::kChordTone;
            item.key = root + found->intervals[static_cast<std::size_t>(i)];
            item.group = group;
            sounds.push_back(item);
        }
    }

    // ---- the timeline ----

    // Where a beat of a section falls once swing is applied.
    double Swung(double beat) const {
        if (swingUnit_ <= 0.0) return beat;
        const double pair = 2.0 * swingUnit_;
        // The start of the pair of units that holds the beat. The small addition keeps a beat that
        // rounding left just below a pair's start from counting as the end of the previous one;
        // the offset is then held at 0.
        const double cell = std::floor(beat / pair + kEpsilon) * pair;
        const double offset = std::max(0.0, beat - cell);
        const double split = swingShare_ * pair;
        // Stretches the first half of the pair to the split and squeezes the second into the rest.
        // With eighths at 66 percent, beat 2.25 moves to 2.33 and 2.5 to 2.66, while 2 and 3 stay,
        // so section lengths are not affected by full pairs.
        const double within = offset < swingUnit_ ? offset * (split / swingUnit_)
                                                  : split + (offset - swingUnit_) * ((pair - split) / swingUnit_);
        return cell + within;
    }

    // Turns one note from beats into seconds and stores it. Events are added voice by voice, so
    // they are not in order of time until Finish sorts them.
    void AddEvent(double sectionStart, double secondsPerBeat, double beat, double length, double gate, int voice,
                  int key, int velocity) {
        // Transposition can push a key out of the MIDI range; testing here, before the cast to
        // uint8_t, keeps it from wrapping round to another note.
        if (key < 0 || key > 127) {
            Fail("a note out of range in voice '" + voices_[static_cast<std::size_t>(voice)].name + "'");
            return;
        }
        NoteEvent event;
        event.startSeconds = sectionStart + Swung(beat) * secondsPerBeat;
        // The end is swung separately from the start, so a note's sounding length follows the
        // swing too. Without swing, a quarter on beat 2 at 120 BPM with a gate of 0.9 runs from
        // 1.0 to 1.45 seconds.
        const double end = sectionStart + Swung(beat + length * gate) * secondsPerBeat;
        // At least a millisecond, so a gate near zero still yields a note with some length.
        event.gateSeconds = static_cast<float>(std::max(end - event.startSeconds, 0.001));
        event.voice = static_cast<std::uint8_t>(voice);
        event.key = static_cast<std::uint8_t>(key);
        event.velocity = static_cast<std::uint8_t>(velocity);
        events_.push_back(event);
    }

    // Plays a chord's keys one after another for as long as the chord lasts. The keys are repeated
    // in higher octaves as the instrument asks and then sorted, so the order in which the chord
    // was written does not matter.
    void Arpeggio(double sectionStart, double secondsPerBeat, const std::vector<Item>& chord, int voice,
                  const Instrument& instrument) {
        std::vector<int> keys;
        for (int octave = 0; octave < std::max(1, instrument.arpOctaves); ++octave) {
            for (const Item& item : chord) keys.push_back(item.key + 12 * octave);
        }
        std::sort(keys.begin(), keys.end());
        if (instrument.arp == ArpMode::kDown) std::reverse(keys.begin(), keys.end());
        if (instrument.arp == ArpMode::kUpDown) {
            // Adds the way back without the top and bottom keys, which would otherwise sound twice
            // in a row: 48 52 55 60 is extended by 55 and 52. With fewer than three keys nothing
            // is added.
            for (std::size_t i = keys.size() >= 2 ? keys.size() - 2 : 0; i >= 1 && i < keys.size(); --i) {
                keys.push_back(keys[i]);
            }
        }
        const double step = 4.0 / instrument.arpRate;
        const Item& first = chord.front();
        int index = 0;
        // The slack prevents a tiny extra note when rounding leaves the offset just short of the
        // end. With a rate of 16 a step is 0.25 beats, so a quarter-note chord gets four notes.
        for (double offset = 0.0; offset < first.length - kEpsilon; offset += step, ++index) {
            // The last step is cut so that it does not run past the chord's end.
            const double length = std::min(step, first.length - offset);
            // The order starts afresh with each call and wraps round: keys 55 60 64 over four
            // steps sound as 55 60 64 55.
            AddEvent(sectionStart, secondsPerBeat, first.beat + offset, length, instrument.gate, voice,
                     keys[static_cast<std::size_t>(index) % keys.size()], first.velocity);
        }
    }

    // Puts one voice's part on the timeline for one form entry. Sounds with a group number are
    // held back when the voice has an arpeggio and go to Arpeggio together; the others become
    // events directly, so a chord without arpeggio is simply several events with one start.
    void PlacePart(const Part& part, int voice, double sectionStart, double secondsPerBeat, int transpose) {
        const Instrument& instrument = voices_[static_cast<std::size_t>(voice)].instrument;
        std::vector<Item> chord;
        for (std::size_t i = 0; i < part.items.size() && error_.empty(); ++i) {
            Item item = part.items[i];
            // Keys mean different things for drums and notes, so a mismatch must fail instead of
            // playing a drum number as a pitch.
            if ((item.kind == ItemKind::kDrum) != instrument.drums) {
                Fail(std::string(instrument.drums ? "a note" : "a drum") + " in voice '" +
                     voices_[static_cast<std::size_t>(voice)].name + "'");
                return;
            }
            if (item.kind == ItemKind::kChordTone) {
                // Moves the tone to the first place at or above chordLow with its pitch class, so
                // every chord stays within chordLow..chordLow + 11. The remainder can be negative
                // in C++, hence the + 24: with chordLow 55 and key 0, -55 % 12 is -7, then 17 % 12
                // is 5, giving 60.
                item.key = instrument.chordLow + ((item.key + transpose - instrument.chordLow) % 12 + 24) % 12;
            } else if (item.kind == ItemKind::kNote) {
                item.key += transpose;
            }
            const bool chordStarts = item.group >= 0 && instrument.arp != ArpMode::kOff;
            if (chordStarts) {
                chord.push_back(item);
                const bool last = i + 1 == part.items.size() || part.items[i + 1].group != item.group;
                if (last) {
                    Arpeggio(sectionStart, secondsPerBeat, chord, voice, instrument);
                    chord.clear();
                }
                continue;
            }
            const double gate = instrument.drums ? 1.0 : instrument.gate;
            AddEvent(sectionStart, secondsPerBeat, item.beat, item.length, gate, voice, item.key, item.velocity);
        }
    }

    // Checks the sections first and then plays them in the form's order. Sections the form never
    // uses are checked as well.
    void Finish() {
        if (voices_.empty()) Fail("no voice");
        if (form_.empty()) Fail("no form");
        for (Section& section : sections_) {
            if (!error_.empty()) return;
            // Makes the messages of this loop point to the section's own line, not to the last
            // line read.
            line_ = section.line;
            double length = 0.0;
            for (const Part& part : section.parts) length = std::max(length, part.length);
            if (length <= 0.0) Fail("section '" + section.name + "' is empty");
            for (std::size_t v = 0; v < section.parts.size(); ++v) {
                const Part& part = section.parts[v];
                // Voices that play must last as long as the longest one, which catches a missing
                // note or rest. Voices without a line in the section are simply silent.
                if (!part.empty && std::abs(part.length - length) > kEpsilon) {
                    Fail("in section '" + section.name + "', voice '" + voices_[v].name + "' lasts " +
                         std::to_string(part.length) + " beats, the section " + std::to_string(length));
                }
            }
            sectionBeats_.push_back(length);
        }
        double start = 0.0;
        for (const FormEntry& entry : form_) {
            if (!error_.empty()) return;
            const Section& section = sections_[static_cast<std::size_t>(entry.section)];
            // A section's own tempo holds only while that section plays; the next entry goes back
            // to the score's tempo or its own.
            const double secondsPerBeat = 60.0 / (section.tempo > 0.0 ? section.tempo : tempo_);
            for (std::size_t v = 0; v < section.parts.size(); ++v) {
                PlacePart(section.parts[v], static_cast<int>(v), start, secondsPerBeat, entry.transpose);
            }
            // Advances by written beats, not by the last event's end, so rests at the end of a
            // section keep their time.
            start += sectionBeats_[static_cast<std::size_t>(entry.section)] * secondsPerBeat;
        }
        formSeconds_ = start;
        // Stable, so events that start together keep the order in which they were placed: within a
        // form entry, by voice and then as written.
        std::stable_sort(events_.begin(), events_.end(), [](const NoteEvent& a, const NoteEvent& b) {
            return a.startSeconds < b.startSeconds;
        });
        events_.shrink_to_fit();
    }

    std::string error_;
    int line_ = 0;
    double tempo_ = 120.0;
    // Length of a bar in quarter notes, used only to check bar lines; it does not move any note.
    double barBeats_ = 4.0;
    // In beats; 0 means no swing was asked for, and Swung then returns beats unchanged.
    double swingUnit_ = 0.0;
    double swingShare_ = 0.5;
    double gain_ = 0.0;
    // Seconds added after the form to make up the score's full length.
    double tail_ = 2.0;
    int nextGroup_ = 0;
    std::vector<MusicVoice> voices_;
    std::map<std::string, Part> patterns_;
    std::vector<Section> sections_;
    // Lengths in beats with the same indices as sections_, filled by Finish before the form is
    // walked.
    std::vector<double> sectionBeats_;
    std::vector<FormEntry> form_;
    std::vector<NoteEvent> events_;
    double formSeconds_ = 0.0;
};

}  // namespace

// Uses a new Parser for each call, so nothing carries over between scores. Bad text is reported
// through the result's error field, which callers should look at first.
MusicScore ParseMusicScore(std::string_view text) { return Parser().Parse(text); }

}  // namespace content
