/*
 * Packs a replay's text into a short URL payload and unpacks it again. Encoding has ReadReplay
 * check the text, writes its start and body as a compact stream of op bytes and variable-length
 * integers, compresses that and turns it into base64url. Decoding takes the same steps backwards
 * and ends in replay text, not in a Replay. The writing and reading halves share no description of
 * the form: they agree because both go through the fields in the same order and keep the same
 * running state, which is the last frame step in units and the list of recent pointer places. A
 * change to one half needs the same change in the other.
 */
#include "platform/script/ReplayLink.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Json.h"
#include "platform/input/Keyboard.h"
#include "platform/script/NumberText.h"
#include "platform/script/Replay.h"
#include "platform/script/TextChannels.h"

namespace platform {

namespace {

// The first bytes of every link's data ("SF" and the form's version): its payload starts "U0YB".
constexpr char kMagic[] = {'S', 'F', '\x01'};
// Three magic bytes fill exactly four base64 characters, so these four do not depend on the bytes
// that follow; a change to kMagic has to be made here too.
constexpr std::string_view kMagicBase64 = "U0YB";
// The frame step's unit in the link: a tenth of a millisecond (the browsers' clocks tick in such
// steps or finer), and the step each link starts from (a 60 Hz frame).
constexpr double kStepUnit = 1e-4;
// Writer and reader both begin counting step changes from here, so another value would shift the
// steps of links already made. 167 units are 0.0167 s.
constexpr std::int64_t kFirstStepUnits = 167;

// These numbers stand in the links themselves: reordering the ops or putting one in the middle
// would change what existing links say.
enum Op : unsigned char {
    kEnd = 0,
    kFrames,         // count: frames of the script's default step
    kFramesStep,     // count, step units' change, bits beside them
    kKeyDown,        // key index
    kKeyUp,          // key index
    kPointer,        // phase and place kept (below), id; x and y as float bits for a place not kept
    kJoystick,       // right, up as float bits
    kJoystickRelease,
    kAppBackground,
    kAppForeground,
    kCanvas,         // width, height
    kPosition,       // the position's JSON text
    kCheck,          // frame, fingerprint
    // The reader refuses ops from here up to 0x7f. A new op goes just before this one, and the
    // count has to stay at or below kOneFrame.
    kOpCount,
    // 0x80 and up: one frame whose step is the one before changed by (op - 0xc0) units, nothing beside
    // them (most of a live game's frames: one byte each).
    kOneFrame = 0x80,
};
// The byte for an unchanged step is 0x80 + 0x40 = 0xc0, which leaves room for changes of -64 to 63
// units. After a step of 167 units, one frame of 168 is the byte 0xc1.
constexpr int kOneFrameMiddle = 0x40;
// A pointer's phase byte: the phase in its low 2 bits, above them 0 for a place that follows, or
// 1 + where it stands among the last kPlacesKept places (most recent first).
constexpr std::size_t kPlacesKept = 8;
// A run of frames of one step written as that many one-frame bytes (fewer than a frames step's).
constexpr int kShortestRunWritten = 6;

// The last places pointers were at, most recent first (the on-screen buttons are a few places).
class Places {
public:
    // Where `place` stands (kPlacesKept when it is not kept); it goes first.
    std::size_t Use(std::uint64_t place) {
        std::size_t at = 0;
        while (at < places_.size() && places_[at] != place) ++at;
        // Taken before the list changes below, since the index in the link counts in the order
        // before this use.
        const std::size_t found = at < places_.size() ? at : kPlacesKept;
        if (at == places_.size()) {
            // The oldest place makes room, so the list never holds more than kPlacesKept, and a
            // place already in it is moved rather than added a second time.
            if (places_.size() == kPlacesKept) places_.pop_back();
            places_.insert(places_.begin(), place);
        } else {
            places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(at));
            places_.insert(places_.begin(), place);
        }
        return found;
    }
    std::size_t Size() const { return places_.size(); }
    std::uint64_t At(std::size_t index) const { return places_[index]; }

private:
    std::vector<std::uint64_t> places_;
};

// Copies the bit pattern, so a float comes back exactly as it was, with no rounding through text.
// Places are compared by these bits too, which makes 0 and -0 two different places.
std::uint32_t BitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOf(std::uint32_t bits) {
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Folds the sign into the lowest bit so that small negative numbers stay short as variable-length
// integers: 0, -1, 1, -2 become 0, 1, 2, 3. The shift by 63 gives all ones for a negative value,
// which flips the other bits.
std::uint64_t ZigZag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
// Undoes ZigZag: the low bit becomes a mask of all zeros or all ones. For 3, the half is 1 and the
// mask -1, giving -2.
std::int64_t UnZigZag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Appends to `out`, which callers also read and extend directly.
class Writer {
public:
    void Byte(unsigned char byte) { out.push_back(static_cast<char>(byte)); }
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xac
    // 0x02. Values below 128 take one byte.
    void Whole(std::uint64_t value) {
        while (value >= 0x80) {
            Byte(static_cast<unsigned char>(value | 0x80));
            value >>= 7;
        }
        Byte(static_cast<unsigned char>(value));
    }
    void Signed(std::int64_t value) { Whole(ZigZag(value)); }
    void Text(std::string_view text) {
        Whole(text.size());
        out.append(text);
    }
    // Four bytes, lowest first, whatever the machine's own byte order.
    void Bits(std::uint32_t bits) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<unsigned char>(bits >> (8 * i)));
    }
    std::string out;
};

// Every read is checked: past the end, or a number longer than 64 bits, leaves the reader failed.
class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ >= data_.size(); }
    std::size_t Pos() const { return pos_; }
    unsigned char Byte() {
        if (pos_ >= data_.size()) return Fail();
        return static_cast<unsigned char>(data_[pos_++]);
    }
    std::uint64_t Whole() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned char byte = Byte();
            if (!ok_) return 0;
            // The tenth byte holds bit 63 alone: a value above 1 would need more than 64 bits, or
            // announces an eleventh byte.
            if (shift == 63 && byte > 1) return Fail();
            value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        return Fail();
    }
    std::int64_t Signed() { return UnZigZag(Whole()); }
    std::string Text(std::size_t max) {
        const std::uint64_t size = Whole();
        // The size is compared with the bytes left before anything is copied. pos_ never passes
        // the data's size, so the subtraction cannot wrap.
        if (!ok_ || size > max || size > data_.size() - pos_) return Fail(), std::string();
        std::string text(data_.substr(pos_, static_cast<std::size_t>(size)));
        pos_ += static_cast<std::size_t>(size);
        return text;
    }
    std::uint32_t Bits() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return bits;
    }
    // Moving to the end makes later reads fail as well. The returned zero lets the reading methods
    // fail and return in one statement.
    unsigned char Fail() {
        ok_ = false;
        pos_ = data_.size();
        return 0;
    }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// The parse's own result is not looked at, here and in WordInt: the words come from lines that
// ReadReplay has already accepted.
float WordFloat(const std::string& word) {
    float value = 0.0f;
    ParseFloat(word, value);
    return value;
}

int WordInt(const std::string& word) {
    int value = 0;
    ParseInt(word, value);
    return value;
}

// Rounds to the nearest unit: a step of 0.0334201 s is 334 units, and StepOfUnits(334) gives
// 0.0334. WriteBody stores what the rounding lost separately.
std::int64_t StepUnits(float step) { return std::llround(static_cast<double>(step) / kStepUnit); }
float StepOfUnits(std::int64_t units) { return static_cast<float>(static_cast<double>(units) * kStepUnit); }

// The replay's lines (read and checked by ReadReplay) in the binary form.
void WriteBody(const Replay& replay, Writer& w) {
    // The step before, in units, which each step is written as a change from. ReadForm keeps the
    // same number; a `frames` line without a step leaves it alone on both sides.
    std::int64_t units = kFirstStepUnits;
    Places places;
    for (const ReplayLine& line : replay.lines) {
        if (line.command.empty()) {
            w.Byte(kPosition);
            w.Text(line.position);
            continue;
        }
        const std::vector<std::string> words = Words(line.command);
        const std::string& command = words[0];
        if (command == "frames") {
            if (words.size() == 2) {
                w.Byte(kFrames);
                w.Whole(static_cast<std::uint64_t>(WordInt(words[1])));
                continue;
            }
            const float step = WordFloat(words[2]);
            const std::int64_t stepUnits = StepUnits(step);
            const std::int64_t change = stepUnits - units;
            // The distance between the real step and the rounded one, counted in float bit
            // patterns, so the reader can rebuild the exact float. It is 0 for a step on the grid;
            // for 0.0334201 against 0.0334 it is some 27.
            const std::int64_t beside =
                static_cast<std::int64_t>(BitsOf(step)) - static_cast<std::int64_t>(BitsOf(StepOfUnits(stepUnits)));
            units = stepUnits;
            const int count = WordInt(words[1]);
            // Short runs on the grid become single bytes. As the first line, `frames 3 0.0167` has
            // change 0 and becomes 0xc0 0xc0 0xc0, while `frames 1 0.0334` has change 167, does
            // not fit and takes the longer form below.
            if (count <= kShortestRunWritten && beside == 0 && change >= -kOneFrameMiddle && change < kOneFrameMiddle) {
                w.Byte(static_cast<unsigned char>(kOneFrame + kOneFrameMiddle + change));
                // The first byte has already moved the step, so the rest of the run says "no
                // change".
                for (int i = 1; i < count; ++i) w.Byte(static_cast<unsigned char>(kOneFrame + kOneFrameMiddle));
                continue;
            }
            w.Byte(kFramesStep);
            w.Whole(static_cast<std::uint64_t>(WordInt(words[1])));
            w.Signed(change);
            w.Signed(beside);
        } else if (command == "key") {
            w.Byte(words[2] == "down" ? kKeyDown : kKeyUp);
            // The key's place in the Key enum goes into the link, so reordering that enum changes
            // the keys of existing links. The name is looked up without a test and relies on
            // ReadReplay having let it through.
            w.Byte(static_cast<unsigned char>(*KeyFromName(words[1])));
        } else if (command == "pointer") {
            const std::uint32_t x = BitsOf(WordFloat(words[2]));
            const std::uint32_t y = BitsOf(WordFloat(words[3]));
            // x goes in the high 32 bits and y in the low ones. Use also moves the place to the
            // front, which ReadForm repeats when it reads the op.
            const std::size_t kept = places.Use(static_cast<std::uint64_t>(x) << 32 | y);
            const unsigned phase = words[1] == "down" ? 0 : words[1] == "move" ? 1 : 2;
            w.Byte(kPointer);
            // A move at the most recent place is 1 | (0 + 1) << 2 = 5. The largest value is 2 | 8
            // << 2 = 34, so the byte has room to spare.
            w.Byte(static_cast<unsigned char>(phase | (kept < kPlacesKept ? (kept + 1) << 2 : 0)));
            w.Byte(static_cast<unsigned char>(WordInt(words[4])));
            if (kept == kPlacesKept) {
                w.Bits(x);
                w.Bits(y);
            }
        } else if (command == "joystick") {
            if (words.size() == 2) {
                w.Byte(kJoystickRelease);
            } else {
                w.Byte(kJoystick);
                w.Bits(BitsOf(WordFloat(words[1])));
                w.Bits(BitsOf(WordFloat(words[2])));
            }
        } else if (command == "app") {
            w.Byte(words[1] == "background" ? kAppBackground : kAppForeground);
        } else if (command == "canvas") {
            const std::size_t cross = words[1].find('x');
            w.Byte(kCanvas);
            w.Whole(static_cast<std::uint64_t>(WordInt(words[1].substr(0, cross))));
            w.Whole(static_cast<std::uint64_t>(WordInt(words[1].substr(cross + 1))));
        }
    }
}


// A text put in a replay's line as it is: one line, no line ends in it.
bool OneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

// The binary form read back into a replay's text; false with `why` set at the first thing wrong.
bool ReadForm(std::string_view data, std::string& text, std::uint64_t& watchFrom, std::string& why) {
    Reader r(data);
    for (const char magic : kMagic) {
        if (r.Byte() != static_cast<unsigned char>(magic)) {
            why = "it holds no game of this version";
            return false;
        }
    }
    const auto broken = [&](const char* what) {
        why = std::string("it is damaged (") + what + ")";
        return false;
    };
    text = "# A Stackfall replay, from a link: stackfall --replay FILE [--headless]\n#@ replay " +
           std::to_string(kReplayVersion) + "\n";
    const std::uint64_t seed = r.Whole();
    const std::string language = r.Text(64);
    const std::string board = r.Text(32);
    if (!r.Ok()) return broken("its start is cut short");
    // The board goes into its line unquoted, so a line end inside it would start another replay
    // line.
    if (!OneLine(board)) return broken("a board that is no board");
    const unsigned char vibration = r.Byte();
    if (!r.Ok() || vibration > 1) return broken("whether it could vibrate, neither yes nor no");
    text += "#@ seed " + std::to_string(seed) + "\n#@ system-language " + json::Line(language) + "\n";
    if (!board.empty()) text += "#@ board " + board + "\n";
    if (vibration == 1) text += "#@ vibration\n";
    const std::uint64_t preferences = r.Whole();
    // A preference takes at least one byte of the data, so a larger count cannot be true and is
    // refused before the loop starts.
    if (!r.Ok() || preferences > data.size()) return broken("its preferences are cut short");
    for (std::uint64_t i = 0; i < preferences; ++i) {
        const std::string key = r.Text(256);
        const unsigned char type = r.Byte();
        PreferenceValue value;
        // The types 0, 1 and 2 are int, float and string, as EncodeReplayLink numbers them.
        if (type == 0) {
            const std::int64_t number = r.Signed();
            // Signed reads 64 bits, so the range is tested before the cast to int could cut the
            // number.
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                return broken("a preference's number past its range");
            }
            value = static_cast<int>(number);
        } else if (type == 1) {
            value = FloatOf(r.Bits());
        } else if (type == 2) {
            value = r.Text(4096);
        } else {
            return broken("a preference of no type");
        }
        if (!r.Ok()) return broken("its preferences are cut short");
        text += "#@ pref " + json::Line(PreferenceEntryJson(key, value)) + "\n";
    }
    watchFrom = r.Whole();
    if (!r.Ok()) return broken("its start is cut short");

    std::int64_t units = kFirstStepUnits;
    Places places;
    bool checked = false;
    // One-frame bytes of one step in a row are one frames line, as the recorder writes them.
    int run = 0;
    // Writes the run with the current `units`, so it has to be called before `units` changes;
    // otherwise the frames already counted would get the new step.
    const auto endRun = [&] {
        if (run > 0) text += "frames " + std::to_string(run) + " " + json::ShortestText(StepOfUnits(units)) + "\n";
        run = 0;
    };
    while (true) {
        // Tested before each op, because a few bytes of the form can stand for a much longer line
        // of text.
        if (text.size() > kReplayBytesMax) {
            why = "it holds a game longer than any recording has";
            return false;
        }
        const unsigned char op = r.Byte();
        if (!r.Ok()) return broken("it ends before the game does");
        // The one check a link holds stands last, as the writer puts it.
        if (checked && op != kEnd) return broken("something after the game's last check");
        if (op >= kOneFrame) {
            const std::int64_t change = static_cast<std::int64_t>(op - kOneFrame) - kOneFrameMiddle;
            // A changed step closes the run. So does a full counter, which keeps the count within
            // the int that a `frames` line is read into.
            if (change != 0 || run == std::numeric_limits<int>::max()) endRun();
            units += change;
            if (units < 0) return broken("a frame's step past its range");
            ++run;
            continue;
        }
        // Frames still being counted go into the text before the line of another op, which keeps
        // input between the right frames. kFramesStep decides for itself, as it may continue the
        // run.
        if (op != kFramesStep) endRun();
        if (op >= kOpCount) return broken("a step no game has");
        if (op == kEnd) break;
        switch (op) {
            case kFrames:
            case kFramesStep: {
                const std::uint64_t count = r.Whole();
                // A failed read gives 0 and is refused here too.
                if (count < 1 || count > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                    return broken("a number of frames past its range");
                }
                if (op == kFrames) {
                    text += "frames " + std::to_string(count);
                    break;
                }
                const std::int64_t change = r.Signed();
                const std::int64_t beside = r.Signed();
                if (!r.Ok()) return broken("it ends before the game does");
                // These limits keep the sums below far inside 64 bits, whatever the numbers in the
                // link.
                if (change < -kFirstStepUnits * 1000000 || change > kFirstStepUnits * 1000000 ||
                    beside < -(1 << 30) || beside > (1 << 30)) {
                    return broken("a frame's step past its range");
                }
                // The frames join the open run if their step is the same, lies on the grid and the
                // count still fits an int. `count` was checked against that maximum above, so the
                // subtraction cannot wrap.
                if (change != 0 || beside != 0 || static_cast<std::uint64_t>(run) > std::numeric_limits<int>::max() - count) {
                    endRun();
                }
                units += change;
                const std::int64_t bits = static_cast<std::int64_t>(BitsOf(StepOfUnits(units))) + beside;
                // 0x7f7fffff is the bit pattern of the largest finite float: beyond it lie
                // infinity and NaN, and a negative sum is no pattern at all.
                if (units < 0 || bits < 0 || bits > 0x7f7fffff) return broken("a frame's step past its range");
                if (beside == 0) {
                    // On the grid: one run with the one-frame bytes of its step around it.
                    run += static_cast<int>(count);
                    // Skips the line end at the bottom of the loop, because nothing has been
                    // written yet: endRun writes this line whole later.
                    continue;
                }
                // An exact step off the grid gets its own line, while `units` keeps the rounded
                // step, just as in WriteBody.
                text += "frames " + std::to_string(count) + " " + json::ShortestText(FloatOf(static_cast<std::uint32_t>(bits)));
                break;
            }
            case kKeyDown:
            case kKeyUp: {
                const unsigned char key = r.Byte();
                if (key >= static_cast<unsigned char>(Key::Count)) return broken("a key the game has not");
                text += "key " + std::string(KeyName(static_cast<Key>(key))) + (op == kKeyDown ? " down" : " up");
                break;
            }
            case kPointer: {
                const unsigned char flags = r.Byte();
                const unsigned char id = r.Byte();
                const unsigned phase = flags & 3u;
                const std::size_t kept = flags >> 2;
                // Phase 3 does not exist, and an index may point only at places already used:
                // after two different places the highest is 2.
                if (phase > 2 || kept > places.Size()) return broken("a pointer that is none");
                std::uint64_t place = 0;
                if (kept == 0) {
                    // x is read in a statement of its own, since C++ does not fix which side of
                    // `|` is evaluated first and the two reads could change places.
                    const std::uint32_t x = r.Bits();
                    place = static_cast<std::uint64_t>(x) << 32 | r.Bits();
                } else {
                    place = places.At(kept - 1);
                }
                // Done for new and known places alike, so the list stays in step with the
                // writer's.
                places.Use(place);
                const auto pointerX = static_cast<std::uint32_t>(place >> 32);
                const auto pointerY = static_cast<std::uint32_t>(place);
                text += std::string("pointer ") + (phase == 0 ? "down " : phase == 1 ? "move " : "up ") +
                        json::ShortestText(FloatOf(pointerX)) + " " + json::ShortestText(FloatOf(pointerY)) + " " +
                        std::to_string(id);
                break;
            }
            case kJoystick: {
                const float right = FloatOf(r.Bits());
                const float up = FloatOf(r.Bits());
                text += "joystick " + json::ShortestText(right) + " " + json::ShortestText(up);
                break;
            }
            case kJoystickRelease: text += "joystick release"; break;
            case kAppBackground: text += "app background"; break;
            case kAppForeground: text += "app foreground"; break;
            case kCanvas: {
                const std::uint64_t width = r.Whole();
                const std::uint64_t height = r.Whole();
                if (width > 100000 || height > 100000) return broken("a canvas past its range");
                text += "canvas " + std::to_string(width) + "x" + std::to_string(height);
                break;
            }
            case kPosition: {
                const std::string position = r.Text(kReplayLineMax);
                // The JSON is put into the line as it stands. What is tested here is its length
                // and that it stays on one line.
                if (!OneLine(position)) return broken("a position that is none");
                text += "#@ position " + position;
                break;
            }
            case kCheck: {
                const std::uint64_t frame = r.Whole();
                // The high half comes first, the opposite of the byte order within each half.
                const std::uint64_t high = r.Bits();
                const std::uint64_t low = r.Bits();
                text += "#@ check " + std::to_string(frame) + " " + FingerprintText(high << 32 | low);
                checked = true;
                break;
            }
            default: break;
        }
        // Catches an operand cut short in the cases above that do not test for it themselves.
        if (!r.Ok()) return broken("it ends before the game does");
        text += "\n";
    }
    const std::uint64_t end = r.Whole();
    if (!r.Ok() || !r.AtEnd()) return broken("something after the game's end");
    // The end frame is stored plus one so that 0 can mean "no end line": `#@ end 2212` travels as
    // 2213.
    if (end > 0) text += "#@ end " + std::to_string(end - 1) + "\n";
    return true;
}

// Where a link's payload starts: after its "#watch=" (or a bare "watch="), else the whole text.
std::string_view PayloadOf(std::string_view link) {
    while (!link.empty() && std::strchr(" \t\r\n", link.front()) != nullptr) link.remove_prefix(1);
    while (!link.empty() && std::strchr(" \t\r\n", link.back()) != nullptr) link.remove_suffix(1);
    // Accepts a whole address, a bare "watch=" text or the payload alone; with neither prefix the
    // trimmed text is taken as the payload.
    const std::size_t fragment = link.find(kWatchFragment);
    if (fragment != std::string_view::npos) return link.substr(fragment + kWatchFragment.size());
    constexpr std::string_view bare = "watch=";
    if (link.substr(0, bare.size()) == bare) return link.substr(bare.size());
    return link;
}

}  // namespace

// On false, `error` is what ReadReplay said and `payload` is untouched. The link leaves out the
// recorded field and state of the end, and the replay's comments.
bool EncodeReplayLink(const std::string& replayText, std::uint64_t watchFrom, std::string& payload,
                      std::string& error) {
    Replay replay;
    TextSource source(replayText);
    if (!ReadReplay(source, replay, error)) return false;
    Writer w;
    for (const char magic : kMagic) w.Byte(static_cast<unsigned char>(magic));
    w.Whole(replay.start.seed);
    w.Text(replay.start.systemLanguage);
    w.Text(replay.start.board);
    w.Byte(replay.start.vibration ? 1 : 0);
    w.Whole(replay.start.preferences.size());
    for (const auto& [key, value] : replay.start.preferences) {
        w.Text(key);
        if (const int* number = std::get_if<int>(&value)) {
            // The type byte comes before the value, since the reader needs it to know how to read
            // on.
            w.Byte(0);
            w.Signed(*number);
        } else if (const float* decimal = std::get_if<float>(&value)) {
            w.Byte(1);
            w.Bits(BitsOf(*decimal));
        } else {
            w.Byte(2);
            w.Text(std::get<std::string>(value));
        }
    }
    w.Whole(watchFrom);
    WriteBody(replay, w);
    if (!replay.checks.empty()) {
        // The last check only: a link played by another version of the game says whether it still
        // goes the same way.
        const auto& [frame, fingerprint] = *replay.checks.rbegin();
        w.Byte(kCheck);
        w.Whole(frame);
        const std::uint64_t value = FingerprintValue(fingerprint);
        w.Bits(static_cast<std::uint32_t>(value >> 32));
        w.Bits(static_cast<std::uint32_t>(value));
    }
    w.Byte(kEnd);
    w.Whole(replay.endFrame ? *replay.endFrame + 1 : 0);
    // The magic stands in front of the compressed data as well as inside it, so a wrong link is
    // refused before anything is unpacked. kMagic has no terminating zero, hence the explicit
    // size.
    payload = Base64UrlEncode(std::string(kMagic, sizeof kMagic) + CompressBytes(w.out));
    return true;
}

// Checks from the cheapest to the dearest: length, characters, magic, compression, then the form
// itself. On false, `replayText` and `watchFrom` may already have been written to.
bool DecodeReplayLink(std::string_view link, std::string& replayText, std::uint64_t& watchFrom, std::string& error) {
    const std::string_view payload = PayloadOf(link);
    const auto refused = [&](const std::string& why) {
        error = "the link holds no game: " + why;
        return false;
    };
    if (payload.empty()) return refused("it is empty");
    // The length is tested before decoding takes memory for it.
    if (payload.size() > kReplayLinkMax) {
        return refused("it is longer than any game's link (" + std::to_string(kReplayLinkMax >> 20) + " MiB at most)");
    }
    std::string bytes;
    if (!Base64UrlDecode(payload, bytes)) return refused("it has characters no link of a game has, or is cut short");
    if (bytes.size() < sizeof kMagic || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
        return refused("it holds no game of this version");
    }
    std::string form;
    if (!DecompressBytes(std::string_view(bytes).substr(sizeof kMagic), kReplayBytesMax, form)) {
        return refused("it is damaged or cut short");
    }
    std::string why;
    if (!ReadForm(form, replayText, watchFrom, why)) return refused(why);
    return true;
}

// Looks at the beginning of the text alone, so every web address passes. Whether it holds a game
// is found out by DecodeReplayLink.
bool LooksLikeReplayLink(std::string_view text) {
    while (!text.empty() && std::strchr(" \t\r\n", text.front()) != nullptr) text.remove_prefix(1);
    for (const std::string_view start : {std::string_view("http://"), std::string_view("https://"), kWatchFragment,
                                         std::string_view("watch="), kMagicBase64}) {
        if (text.substr(0, start.size()) == start) return true;
    }
    return false;
}

// The compression: a small LZ77 of byte runs. Its stream: the raw size, then pairs of a literal run
// (its length, its bytes) and a copy of earlier bytes (its length less 3, its distance less 1),
// each number a variable-length integer; the last pair has no copy.
namespace {
// Hash3 looks at three bytes, so shorter repeats are not found. Packer and unpacker both add or
// subtract this number; changing it breaks existing links, as does narrowing kWindow.
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kWindow = 1u << 16;
// A limit on the packer's search time. The unpacker does not use it or kHashBits, so both can be
// tuned without touching the format.
constexpr int kChainTries = 48;
constexpr int kHashBits = 15;

// Reads three bytes from `p` and keeps the top 15 bits of the product as an index into `head`.
// Different bytes can share an index, which is why LzPack compares the bytes themselves.
std::uint32_t Hash3(const unsigned char* p) {
    return ((static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]) * 2654435761u) >>
           (32 - kHashBits);
}
}  // namespace

// Takes the longest match found at each position and moves past it. "abcabcabc" becomes size 9,
// literal run 3 "abc", copy 3 and 2 (length 6, distance 3), then a last literal run of 0.
std::string LzPack(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    Writer w;
    w.Whole(size);
    // `head` holds the newest position for a hash and `chain` the one before it with the same
    // hash; -1 ends the list.
    std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
    std::vector<std::int64_t> chain(size, -1);
    std::size_t literalStart = 0;
    std::size_t pos = 0;
    const auto insert = [&](std::size_t at) {
        if (at + kMinMatch > size) return;
        const std::uint32_t h = Hash3(data + at);
        chain[at] = head[h];
        head[h] = static_cast<std::int64_t>(at);
    };
    while (pos + kMinMatch <= size) {
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        // Looked up before `pos` itself is inserted, or it would match itself at distance 0.
        std::int64_t candidate = head[Hash3(data + pos)];
        for (int tries = 0; candidate >= 0 && tries < kChainTries; ++tries) {
            const std::size_t from = static_cast<std::size_t>(candidate);
            // The chain runs from newer to older positions, so after one too far away the rest are
            // too far as well.
            if (pos - from > kWindow) break;
            std::size_t length = 0;
            while (pos + length < size && data[from + length] == data[pos + length]) ++length;
            // On equal lengths the first one found stays. It is the nearest, and a smaller
            // distance never takes more bytes.
            if (length > bestLength) {
                bestLength = length;
                bestDistance = pos - from;
            }
            candidate = chain[from];
        }
        if (bestLength < kMinMatch) {
            insert(pos);
            ++pos;
            continue;
        }
        w.Whole(pos - literalStart);
        w.out.append(bytes.substr(literalStart, pos - literalStart));
        w.Whole(bestLength - kMinMatch);
        w.Whole(bestDistance - 1);
        // Positions inside the copy are entered too, so later repeats can start in the middle of
        // it.
        for (std::size_t i = 0; i < bestLength; ++i) insert(pos + i);
        pos += bestLength;
        literalStart = pos;
    }
    // Written even when it is 0, because LzUnpack reads a literal run before it tests whether the
    // size is reached.
    w.Whole(size - literalStart);
    w.out.append(bytes.substr(literalStart));
    return w.out;
}

bool LzUnpack(std::string_view packed, std::size_t maxSize, std::string& bytes) {
    Reader r(packed);
    const std::uint64_t size = r.Whole();
    if (!r.Ok() || size > maxSize) return false;
    bytes.clear();
    // The announced size is just a number in the data, so no more than 64 times the packed bytes
    // are reserved ahead; beyond that the string grows as needed.
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size, packed.size() * 64)));
    while (true) {
        const std::uint64_t literals = r.Whole();
        // `bytes` never grows past `size`, so the subtraction cannot wrap and a run too long for
        // the rest is refused.
        if (!r.Ok() || literals > size - bytes.size()) return false;
        for (std::uint64_t i = 0; i < literals; ++i) bytes.push_back(static_cast<char>(r.Byte()));
        if (!r.Ok()) return false;
        if (bytes.size() == size) return r.AtEnd();
        const std::uint64_t length = r.Whole() + kMinMatch;
        const std::uint64_t distance = r.Whole() + 1;
        if (!r.Ok() || length > size - bytes.size() || distance > bytes.size() || distance > kWindow) return false;
        const std::size_t from = bytes.size() - static_cast<std::size_t>(distance);
        // Byte by byte, since a copy may be longer than its distance and read what it has just
        // written: with "abc" there, length 6 and distance 3 give "abcabcabc".
        for (std::size_t i = 0; i < length; ++i) bytes.push_back(bytes[from + i]);
    }
}

// The range coder: each byte's bits coded with probabilities learnt as it goes, in the context of
// the byte before (a live game's frames, one byte each, differ little from the one before). Its
// stream: the size of what it holds, then the coder's bytes (the first always 0).
namespace {
// Encoder and decoder must work with the same numbers here, as both learn the probabilities from
// the bits alone and the stream carries none of them.
constexpr int kProbabilityBits = 11;
constexpr std::uint32_t kProbabilityOne = 1u << kProbabilityBits;
// Moves a probability 1/32 of the way towards the bit seen: from 1024, a 0 leads to 1056 and a 1
// to 992. The rounding stops it at 31 and 2017, so neither bit ever gets an empty share of the
// range.
constexpr int kAdaptShift = 5;
// The range is brought back to at least this after each bit, which leaves range >> 11 at 8192 or
// more.
constexpr std::uint32_t kTop = 1u << 24;

// One probability per node of a byte's bit tree, per byte before.
using Probabilities = std::vector<std::uint16_t>;
// Starts at one half, with no leaning to either bit. The index is the byte before times 256 plus a
// node from 1 to 255, so slot 0 of each group stays unused.
Probabilities FreshProbabilities() { return Probabilities(256 * 256, kProbabilityOne / 2); }

class RangeEncoder {
public:
    // `probability` is that of a 0, which takes the lower part of the range; a 1 takes the rest
    // above `bound`. The caller's probability is adjusted at once, and the decoder does the same
    // after the same bit.
    void Bit(std::uint16_t& probability, int bit) {
        const std::uint32_t bound = (range_ >> kProbabilityBits) * probability;
        if (bit == 0) {
            range_ = bound;
            probability = static_cast<std::uint16_t>(probability + ((kProbabilityOne - probability) >> kAdaptShift));
        } else {
            low_ += bound;
            range_ -= bound;
            probability = static_cast<std::uint16_t>(probability - (probability >> kAdaptShift));
        }
        while (range_ < kTop) {
            range_ <<= 8;
            ShiftLow();
        }
    }
    // Five shifts push out the held byte and the four bytes of low_. To be called once, at the
    // end, as the text is moved out.
    std::string Finish() {
        for (int i = 0; i < 5; ++i) ShiftLow();
        return std::move(out_);
    }

private:
    // Sends out the top byte of low_ once no carry can change it. A top byte of 0xff could still
    // turn over, so it is just counted in cacheSize_ until a later byte settles it: held 0x12 0xff
    // 0xff with a carry goes out as 0x13 0x00 0x00.
    void ShiftLow() {
        if (static_cast<std::uint32_t>(low_) < 0xff000000u || (low_ >> 32) != 0) {
            const auto carry = static_cast<unsigned char>(low_ >> 32);
            unsigned char pending = cache_;
            do {
                out_.push_back(static_cast<char>(static_cast<unsigned char>(pending + carry)));
                pending = 0xff;
            } while (--cacheSize_ != 0);
            cache_ = static_cast<unsigned char>(low_ >> 24);
        }
        ++cacheSize_;
        low_ = (low_ & 0x00ffffffu) << 8;
    }

    // 64 bits wide so that the carry out of the lower 32 shows up in bit 32.
    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xffffffffu;
    unsigned char cache_ = 0;
    // Counts the byte in cache_ plus the 0xff bytes waiting behind it. Starting at 1 with cache_
    // at 0 is what produces the stream's leading 0.
    std::uint64_t cacheSize_ = 1;
    std::string out_;
};

// Reads no byte past its input: a stream cut short, or one that does not begin as the coder's do,
// leaves it failed.
class RangeDecoder {
public:
    explicit RangeDecoder(std::string_view in) : in_(in) {
        // That leading 0 and four bytes of code_ make the five bytes that the encoder's Finish
        // adds, so a whole stream is used up exactly, and AtEnd can be demanded afterwards.
        ok_ = Next() == 0;
        for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | Next();
    }
    int Bit(std::uint16_t& probability) {
        // The same integer arithmetic as in RangeEncoder::Bit; a difference in rounding would send
        // the two apart from that bit on.
        const std::uint32_t bound = (range_ >> kProbabilityBits) * probability;
        int bit = 0;
        if (code_ < bound) {
            range_ = bound;
            probability = static_cast<std::uint16_t>(probability + ((kProbabilityOne - probability) >> kAdaptShift));
        } else {
            // code_ is kept relative to the bottom of the current range, so taking the upper part
            // means subtracting `bound`.
            code_ -= bound;
            range_ -= bound;
            probability = static_cast<std::uint16_t>(probability - (probability >> kAdaptShift));
            bit = 1;
        }
        while (range_ < kTop) {
            range_ <<= 8;
            code_ = (code_ << 8) | Next();
        }
        return bit;
    }
    bool Ok() const { return ok_; }
    bool AtEnd() const { return pos_ == in_.size(); }

private:
    std::uint32_t Next() {
        if (pos_ >= in_.size()) {
            ok_ = false;
            return 0;
        }
        return static_cast<unsigned char>(in_[pos_++]);
    }
    std::string_view in_;
    std::size_t pos_ = 0;
    std::uint32_t range_ = 0xffffffffu;
    std::uint32_t code_ = 0;
    bool ok_ = true;
};
}  // namespace

// The size goes first because the coder's stream has no end mark of its own.
std::string RangeCode(std::string_view bytes) {
    Writer w;
    w.Whole(bytes.size());
    Probabilities probabilities = FreshProbabilities();
    RangeEncoder encoder;
    unsigned char before = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Walks the bit tree from the top bit down, doubling and adding the bit. The byte 0xc0
        // passes 1, 3, 7, 14, 28, 56, 112 and 224, and ends at 448, which is 256 + 192.
        std::size_t node = 1;
        for (int i = 7; i >= 0; --i) {
            const int bit = (byte >> i) & 1;
            encoder.Bit(probabilities[before * 256u + node], bit);
            node = node * 2 + static_cast<std::size_t>(bit);
        }
        before = byte;
    }
    return w.out + encoder.Finish();
}

bool RangeDecode(std::string_view coded, std::size_t maxSize, std::string& bytes) {
    Reader r(coded);
    const std::uint64_t size = r.Whole();
    if (!r.Ok() || size > maxSize) return false;
    RangeDecoder decoder(coded.substr(r.Pos()));
    Probabilities probabilities = FreshProbabilities();
    bytes.clear();
    unsigned char before = 0;
    // Stops as soon as the input runs out, so a large announced size over a short stream does not
    // keep the loop going.
    for (std::uint64_t i = 0; i < size && decoder.Ok(); ++i) {
        std::size_t node = 1;
        while (node < 256) node = node * 2 + static_cast<std::size_t>(decoder.Bit(probabilities[before * 256u + node]));
        // After eight bits the leading 1 of `node` stands at 256; taking it off leaves the byte.
        before = static_cast<unsigned char>(node - 256);
        bytes.push_back(static_cast<char>(before));
    }
    return decoder.Ok() && decoder.AtEnd();
}

// The first byte says which: the range coder over the bytes themselves (0), or over their LZ (1),
// whichever is shorter (the LZ pays where long runs repeat, as in a saved game's cells).
std::string CompressBytes(std::string_view bytes) {
    std::string coded = std::string(1, '\0') + RangeCode(bytes);
    std::string packed = std::string(1, '\1') + RangeCode(LzPack(bytes));
    return packed.size() < coded.size() ? packed : coded;
}

// `maxSize` limits the bytes that come out, so the memory taken does not follow from what the data
// claims.
bool DecompressBytes(std::string_view packed, std::size_t maxSize, std::string& bytes) {
    if (packed.empty() || static_cast<unsigned char>(packed[0]) > 1) return false;
    if (packed[0] == '\0') return RangeDecode(packed.substr(1), maxSize, bytes);
    std::string lz;
    // What the small LZ makes of `maxSize` bytes at most: a literal run's length on top of them.
    return RangeDecode(packed.substr(1), maxSize + 16, lz) && LzUnpack(lz, maxSize, bytes);
}

namespace {
constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}
}  // namespace

// Writes no "=" at the end: one byte left over gives two characters and two give three. The single
// byte 0x53 becomes "Uw": 20 for its upper six bits, then the two left over, moved up to 48.
std::string Base64UrlEncode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : bytes) {
        // Older bits run out at the top of `group`; that does no harm, as fewer than 14 of the
        // lowest are in use at a time.
        group = (group << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text.push_back(kBase64Url[(group >> bits) & 63]);
        }
    }
    if (bits > 0) text.push_back(kBase64Url[(group << (6 - bits)) & 63]);
    return text;
}

bool Base64UrlDecode(std::string_view text, std::string& bytes) {
    if (text.size() % 4 == 1) return false;  // no byte ends there
    bytes.clear();
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const int value = Base64Value(c);
        // "=" and the "+" and "/" of ordinary base64 are refused as well. `bytes` then holds what
        // was decoded so far.
        if (value < 0) return false;
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((group >> bits) & 0xff));
        }
    }
    // What is left over is the padding of the last byte: it must be zero, as every writer makes it.
    return (group & ((1u << bits) - 1)) == 0;
}

}  // namespace platform
