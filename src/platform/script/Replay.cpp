/*
 * Records a game's frames and input as lines of text, reads such text back under strict checks,
 * and compares a replayed game with the recorded one. ReplayRecorder listens as the engine's input
 * observer and gathers frames of equal step into a pending count, written out before the next
 * input so that the lines keep the order of events. ReadReplay sorts the text into start values,
 * body lines, checks and the recorded end. ReplayChecker compares fingerprints while frames run,
 * and CompareReplayEnd judges the final field and state.
 */
#include "platform/script/Replay.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cfloat>
#include <set>

#include "platform/services/TextExcerpt.h"
#include "platform/Json.h"
#include "platform/script/LineReader.h"
#include "platform/script/NumberText.h"
#include "platform/script/ScriptState.h"

namespace platform {

namespace {

constexpr float kDefaultStep = 1.0f / 30.0f;  // what `frames N` runs without a step
// The longest frame step a replay runs: the desktop's and the browser's live loops clamp theirs to
// a tenth of a second; a script run on a recorded game may take longer steps, up to an hour.
constexpr float kLongestReplayStep = 3600.0f;
// How far outside the canvas a pointer can be (a mouse held down and dragged off the window).
constexpr float kPointerReach = 100000.0f;
// The pointer ids the backends give: 0 the mouse, 1 and up each finger on the screen at once.
constexpr int kPointerIdMax = 255;
// A joystick's push in handle ranges (1 the handle's full range; a script may push further, which the
// joystick reads as full).
constexpr float kJoystickPushMax = 1000.0f;

// The script line that lays the canvas out `height` high.
std::string CanvasLine(float height) { return "canvas 1080x" + std::to_string(static_cast<int>(height)); }
// Starts with '#', so LineReader takes a directive for a comment and allows it kReplayLineMax
// bytes, not the shorter command length. Long position and end-state lines depend on that.
constexpr std::string_view kDirective = "#@ ";

// Takes the hash so far, so that several texts can be chained into one fingerprint. The bytes are
// read as unsigned: a signed char above 0x7f would be sign-extended in the xor and give another
// hash on platforms where char is signed.
std::uint64_t Fnv1a(std::uint64_t hash, const std::string& text) {
    for (const unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string FieldLine(ScriptHost& host) { return json::Line(host.FieldJson()); }
std::string StateLine(Engine& engine, ScriptHost& host) { return json::Line(ScriptStateJson(engine, host)); }


}  // namespace

// Gives [key, type, value]. The type word is needed because json::Number writes a whole float as a
// whole number: 2.0f becomes 2, which alone would read back as an int. ReadPreference is the
// inverse and must know the same three type words.
json::Value PreferenceEntryJson(const std::string& key, const PreferenceValue& value) {
    json::Value entry = json::Value::array();
    entry.push_back(key);
    if (const int* number = std::get_if<int>(&value)) {
        entry.push_back("int");
        entry.push_back(*number);
    } else if (const float* decimal = std::get_if<float>(&value)) {
        entry.push_back("float");
        entry.push_back(json::Number(*decimal));
    } else {
        entry.push_back("text");
        entry.push_back(std::get<std::string>(value));
    }
    return entry;
}

namespace {

// On false the entry may already hold the key, so a caller must drop it. A "float" accepts a whole
// number as well, because that is how PreferenceEntryJson writes 100.0f.
bool ReadPreference(const std::string& text, std::pair<std::string, PreferenceValue>& entry) {
    const json::Value value = json::ParseOutside(text).value;
    if (!value.is_array() || value.size() != 3 || !value[0].is_string() || !value[1].is_string()) return false;
    entry.first = value[0].get<std::string>();
    const std::string type = value[1].get<std::string>();
    const json::Value& stored = value[2];
    if (type == "int" && stored.is_number_integer()) {
        const std::int64_t number = stored.get<std::int64_t>();
        if (number < INT32_MIN || number > INT32_MAX) return false;
        entry.second = static_cast<int>(number);
    } else if (type == "float" && (stored.is_null() || (stored.is_number() && std::fabs(stored.get<double>()) <= FLT_MAX))) {
        // null: a value that was not finite (the store may hold one, which the game mends as it reads it)
        entry.second = stored.is_null() ? std::nanf("") : static_cast<float>(stored.get<double>());
    } else if (type == "text" && stored.is_string()) {
        entry.second = stored.get<std::string>();
    } else {
        return false;
    }
    return true;
}

// A replay's numbers, each within its range and a length (a longer word is refused unread).
bool ReadInt(const std::string& text, int min, int max, int& value) {
    // ParseInt stores the number before the range is checked, so value may have changed even when
    // this returns false. Twelve characters leave room for "-2147483648", which has eleven.
    return text.size() <= 12 && ParseInt(text, value) && value >= min && value <= max;
}

bool ReadFinite(const std::string& text, float min, float max, float& value) {
    return text.size() <= 40 && ParseFloat(text, value) && value >= min && value <= max;
}

// JSON text nested no deeper than kReplayJsonDepthMax (read without recursion), parsed; null when it
// is deeper or no JSON.
json::Value ParseShallowJson(const std::string& text) {
    json::Outside outside = json::ParseOutside(text, kReplayJsonDepthMax);
    return outside.Ok() ? std::move(outside.value) : json::Value(nullptr);
}

// A body line the driver runs, checked word by word: the canonical line, or empty with `why` set.
std::string CheckedCommand(const std::vector<std::string>& words, std::string& why) {
    // Needs at least one word; ReadReplay skips lines without any before it calls this.
    const std::string& command = words[0];
    if (command == "frames") {
        int count = 0;
        float step = kDefaultStep;
        if (words.size() < 2 || words.size() > 3 || !ReadInt(words[1], 1, INT32_MAX, count)) {
            why = "a frames line is 'frames N [STEP]', N from 1 to " + std::to_string(INT32_MAX);
            return "";
        }
        if (words.size() == 3 && !ReadFinite(words[2], 0.0f, kLongestReplayStep, step)) {
            why = "a frame's step is a number of seconds from 0 to " + json::ShortestText(kLongestReplayStep);
            return "";
        }
        // The line is put together from the words as written, not from the parsed numbers, so a
        // step such as 0.0333 reaches the driver without a second rounding.
        return words.size() == 2 ? "frames " + words[1] : "frames " + words[1] + " " + words[2];
    }
    if (command == "key") {
        if (words.size() != 3 || !KeyFromName(words[1]) || (words[2] != "down" && words[2] != "up")) {
            why = "a key line is 'key NAME down|up' with one of the game's keys";
            return "";
        }
        return "key " + words[1] + " " + words[2];
    }
    if (command == "pointer") {
        float x = 0.0f;
        float y = 0.0f;
        int id = 0;
        // Tests the word count itself, because it is worked out before the count of five is
        // checked and words[1] may not exist.
        const bool phaseOk = words.size() >= 2 && (words[1] == "down" || words[1] == "move" || words[1] == "up");
        if (words.size() != 5 || !phaseOk || !ReadFinite(words[2], -kPointerReach, kPointerReach, x) ||
            !ReadFinite(words[3], -kPointerReach, kPointerReach, y) || !ReadInt(words[4], 0, kPointerIdMax, id)) {
            why = "a pointer line is 'pointer down|move|up X Y ID', X and Y within " +
                  json::ShortestText(kPointerReach) + " pixels of the canvas, ID from 0 to " +
                  std::to_string(kPointerIdMax);
            return "";
        }
        return "pointer " + words[1] + " " + words[2] + " " + words[3] + " " + words[4];
    }
    if (command == "joystick") {
        float right = 0.0f;
        float up = 0.0f;
        // Tried before the form with two numbers, since "release" would otherwise be refused for
        // its word count.
        if (words.size() == 2 && words[1] == "release") return "joystick release";
        if (words.size() != 3 || !ReadFinite(words[1], -kJoystickPushMax, kJoystickPushMax, right) ||
            !ReadFinite(words[2], -kJoystickPushMax, kJoystickPushMax, up)) {
            why = "a joystick line is 'joystick RIGHT UP' (each from -1000 to 1000) or 'joystick release'";
            return "";
        }
        return "joystick " + words[1] + " " + words[2];
    }
    if (command == "app") {
        if (words.size() != 2 || (words[1] != "background" && words[1] != "foreground")) {
            why = "an app line is 'app background|foreground'";
            return "";
        }
        return "app " + words[1];
    }
    if (command == "canvas") {
        // A wrong word count is folded into "no x found", so one test covers both. For "1080x1920"
        // the cross is at 4, giving "1080" and "1920"; in "10x20x30" the height is "20x30", which
        // ParseInt refuses.
        const std::size_t cross = words.size() == 2 ? words[1].find('x') : std::string::npos;
        int width = 0;
        int height = 0;
        if (cross == std::string::npos || !ReadInt(words[1].substr(0, cross), 1, 100000, width) ||
            !ReadInt(words[1].substr(cross + 1), 1, 100000, height)) {
            why = "a canvas line is 'canvas WxH', each from 1 to 100000";
            return "";
        }
        return "canvas " + words[1];
    }
    why = "a replay holds only a played game's frames and input; " + QuotedExcerpt(command, 40, '\'') +
          " is none of them";
    return "";
}

// Why `text` (one line, its "\r" gone) cannot stand in a replay: a control byte or text that is
// no UTF-8.
std::string UnreadableText(const std::string& text) {
    // Unsigned, so that bytes from 0x80 up pass on to the UTF-8 check; as negative chars they
    // would count as below 0x20. An empty result means the text can stand.
    for (const unsigned char byte : text) {
        if (byte == '\0') return "a NUL byte";
        if ((byte < 0x20 && byte != '\t') || byte == 0x7f) return "a control byte";
    }
    return IsValidUtf8(text) ? "" : "bytes that are no UTF-8 text";
}

// The first top-level key whose value differs between two JSON object lines.
std::string FirstDifference(const std::string& recorded, const std::string& replayed) {
    // An empty result means that no difference was found or that one of the lines is no JSON
    // object; the caller then reports the difference without detail. The first loop finds missing
    // and changed keys, the second the keys that the replay added.
    const json::Value a = json::ParseOutside(recorded).value;
    const json::Value b = json::ParseOutside(replayed).value;
    if (!a.is_object() || !b.is_object()) return "";
    // The recorded line comes from the replay's file: its keys and values are shown escaped and cut.
    const auto shown = [](const json::Value& value) { return Excerpt(json::Line(value), 80); };
    for (const auto& [key, value] : a.items()) {
        if (!b.contains(key)) return QuotedExcerpt(key) + " is missing";
        if (b[key] != value) return QuotedExcerpt(key) + " is " + shown(b[key]) + ", recorded " + shown(value);
    }
    for (const auto& [key, value] : b.items()) {
        if (!a.contains(key)) return QuotedExcerpt(key) + " was not recorded";
    }
    return "";
}

}  // namespace

bool ReadReplay(CharSource& in, Replay& replay, std::string& error, const ReplayRules& rules) {
    // Cleared first, so nothing of an earlier replay remains. When reading fails later, the replay
    // is left partly filled and error says why.
    replay = Replay{};
    std::string line;
    int number = 0;  // a replay is at most kReplayBytesMax bytes: its line numbers fit
    int version = 0;
    bool inBody = false;  // past the start: no header line may follow
    std::set<std::string> seen;
    std::set<std::string> preferenceKeys;
    LineReader reader(in, kScriptLineLength, kReplayLineMax);
    while (reader.Next(line)) {
        number = static_cast<int>(reader.Number());
        const auto bad = [&](const std::string& why) {
            error = "replay line " + std::to_string(number) + ": " + why + ": " + QuotedExcerpt(line, 80, '\'');
            return false;
        };
        // Before the version line an overlong line just marks some other kind of file, so it gets
        // the plain "not a replay" message below.
        if (reader.TooLong() && version == 0) break;  // no replay
        if (reader.TooLong()) {
            // Decided before the cut: a '#' may stand behind more than 80 blanks and would then be
            // lost. The cut itself keeps a line of up to kReplayLineMax bytes out of the message's
            // work.
            const bool comment = IsComment(line);
            line.resize(80);
            return bad("a line longer than any recording has (" +
                       (comment ? std::to_string(kReplayLineMax >> 20) + " MiB"
                                : std::to_string(kScriptLineLength) + " bytes") +
                       " at most)");
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a file with CRLF line ends
        if (version == 0 && line.compare(0, 10, "#@ replay ") != 0 &&
            !(line.empty() || (line[0] == '#' && line.compare(0, 2, "#@") != 0))) {
            break;  // anything but comments before the version: no replay
        }
        // Comes after the "\r" of a CRLF end is dropped, which would otherwise be refused as a
        // control byte. Comments are checked too.
        if (const std::string why = UnreadableText(line); !why.empty()) return bad("the line holds " + why);
        if (line.compare(0, kDirective.size(), kDirective) != 0) {
            // A directive without its space, such as "#@seed 5", would otherwise pass as a comment
            // and be lost without a word.
            if (line.compare(0, 2, "#@") == 0) return bad("no line of a replay");
            // Drops a comment at the end of a command. With no '#', find gives npos and substr
            // keeps the whole line.
            const std::vector<std::string> words = Words(line.substr(0, line.find('#')));
            if (words.empty()) continue;  // a comment, an empty line
            std::string why;
            std::string command = CheckedCommand(words, why);
            if (command.empty()) {
                if (version == 1 && (words[0] == "call" || words[0] == "set")) {
                    why = "a setup's line, which a replay recorded by an older version held as it was; this "
                          "version plays only the game in a replay (record it again)";
                }
                return bad(why);
            }
            inBody = true;
            // The file's own line number is stored with the command, since comments and directives
            // leave gaps between the body lines.
            replay.lines.push_back(ReplayLine{number, std::move(command), ""});
            continue;
        }
        const std::string rest = line.substr(kDirective.size());
        const std::size_t space = rest.find(' ');
        const std::string word = rest.substr(0, space);
        // A directive with no space after its word, such as "#@ vibration", has an empty value.
        // The value is otherwise kept as it stands, further spaces included.
        const std::string value = space == std::string::npos ? "" : rest.substr(space + 1);
        if (word == "note:") continue;  // for people
        if (word == "replay") {
            if (version != 0) return bad("a second '#@ replay' line");
            if (value == "1" || value == std::to_string(kReplayVersion)) {
                version = value == "1" ? 1 : kReplayVersion;
                continue;
            }
            return bad("a replay of version " + QuotedExcerpt(value, 40, '\'') + ", this game reads versions 1 and " +
                       std::to_string(kReplayVersion));
        }
        const bool header =
            word == "seed" || word == "system-language" || word == "board" || word == "pref" || word == "vibration";
        // Start values describe the game before its first frame, so one that follows a frame,
        // input, position, check or end line is refused.
        if (header && inBody) return bad("the game's start after its first frame or input");
        // Preferences, checks and positions may repeat. A second line of any other directive
        // reaching this point is refused, so a later seed cannot replace an earlier one.
        const bool once = word != "pref" && word != "check" && word != "position";
        if (once && !seen.insert(word).second) return bad("a second '#@ " + word + "' line");
        if (word == "seed") {
            if (!ParseWhole(value, replay.start.seed)) return bad("the seed is no whole number from 0 to 2^64-1");
        } else if (word == "system-language") {
            const json::Value text = ParseShallowJson(value);
            if (!text.is_string() || text.get<std::string>().size() > 64 ||
                !UnreadableText(text.get<std::string>()).empty()) {
                return bad("the system language is no quoted text of at most 64 bytes");
            }
            replay.start.systemLanguage = text.get<std::string>();
        } else if (word == "board") {
            replay.start.board = value;
        } else if (word == "vibration") {
            if (!value.empty()) return bad("a vibration line is '#@ vibration' alone");
            replay.start.vibration = true;
        } else if (word == "pref") {
            std::pair<std::string, PreferenceValue> entry;
            if (!ReadPreference(value, entry)) return bad("a preference that cannot be read");
            // Looked up, not searched for: a saved game on a large board is a million preferences.
            if (!preferenceKeys.insert(entry.first).second) {
                return bad("a second preference " + QuotedExcerpt(entry.first, 40, '\''));
            }
            // The rules are optional. Where one is set, an empty answer accepts the entry and any
            // other text is the reason for refusing it.
            if (rules.preference) {
                if (const std::string why = rules.preference(entry.first, entry.second); !why.empty()) return bad(why);
            }
            replay.start.preferences.push_back(std::move(entry));
        } else if (word == "position") {
            if (version == 1) return bad("a position in a replay of version 1");
            json::Value position = ParseShallowJson(value);
            if (!position.is_object() || position.empty()) return bad("a position is a JSON object of what it holds");
            // The rule may rely on replay.start as complete: after an accepted position inBody is
            // true, and further start lines are refused.
            if (rules.position) {
                if (const std::string why = rules.position(position, replay.start); !why.empty()) {
                    return bad("a position the game cannot take: " + why);
                }
            }
            inBody = true;
            // The text is stored, not the parsed value; ReplayLine::Position parses it again when
            // asked. The command stays empty, which tells a position line from a command line.
            replay.lines.push_back(ReplayLine{number, "", value});
        } else if (word == "check") {
            const std::vector<std::string> parts = Words(value);
            std::uint64_t frame = 0;
            // Capitals are refused because ReplayChecker compares fingerprints as text, and
            // FingerprintText writes lower case padded to 16 digits.
            if (parts.size() != 2 || !ParseWhole(parts[0], frame) || parts[1].size() != 16 ||
                parts[1].find_first_not_of("0123456789abcdef") != std::string::npos) {
                return bad("a check line is '#@ check FRAME FINGERPRINT' (16 hexadecimal digits)");
            }
            inBody = true;
            // If two checks name the same frame, the later one replaces the earlier.
            replay.checks[frame] = parts[1];
        } else if (word == "end") {
            std::uint64_t frame = 0;
            if (!ParseWhole(value, frame)) return bad("an end line is '#@ end FRAME'");
            inBody = true;
            replay.endFrame = frame;
        } else if (word == "end-field" || word == "end-state") {
            // Compared and shown at the end: JSON within the depth, read without recursion.
            const json::Outside end = json::ParseOutside(value, kReplayJsonDepthMax);
            if (!end.value.is_object()) {
                return bad("the recorded " + std::string(word == "end-field" ? "field" : "state") +
                           " at the end cannot be read: " +
                           (end.Ok() ? std::string("it is no JSON object") : json::ProblemText(end.problem, kReplayJsonDepthMax)));
            }
            inBody = true;
            (word == "end-field" ? replay.endField : replay.endState) = value;
        } else {
            return bad("no line of a replay");
        }
    }
    // Reached with version 0 after one of the early breaks, and also for an input that is empty or
    // holds only comments.
    if (version == 0) {
        error = "no '#@ replay " + std::to_string(kReplayVersion) + "' line: not a replay written by --record";
        return false;
    }
    return true;
}

json::Value ReplayLine::Position() const {
    // Null for a command line, which has no position text.
    if (position.empty()) return nullptr;
    return ParseShallowJson(position);
}

// The notice board is left out of the comparisons: what it says comes from the system the game ran
// on (a link the desktop copied or could not open, a store it could not keep), not from the game,
// and a replay plays on another system.
namespace {
std::string WithoutNotice(const std::string& stateLine) {
    json::Value state = json::ParseOutside(stateLine).value;
    // Text that is no JSON object goes back unchanged. An object is written out anew, so spacing
    // in a replay's file cannot count as a difference.
    if (!state.is_object()) return stateLine;
    state.erase("notice");
    return json::Line(state);
}
}  // namespace

std::string FingerprintText(std::uint64_t fingerprint) {
    // Sixteen digits and the closing NUL. Padding keeps the width fixed, so 255 becomes
    // 00000000000000ff, as ReadReplay demands of a check.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, fingerprint);
    return text;
}

// The inverse of FingerprintText: "00000000000000ff" gives 255.
std::uint64_t FingerprintValue(const std::string& text) { return std::strtoull(text.c_str(), nullptr, 16); }

std::string StateFingerprint(Engine& engine, ScriptHost& host) {
    // The field is hashed first, then the state. The order and the JSON text are both part of the
    // result, so a change to either makes the checks of replays already recorded fail.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    hash = Fnv1a(hash, FieldLine(host));
    json::Value state = ScriptStateJson(engine, host);
    // Left out as in WithoutNotice, so that a check and the comparison at the end agree on what
    // counts.
    state.erase("notice");
    hash = Fnv1a(hash, json::Line(state));
    return FingerprintText(hash);
}

ReplayRecorder::ReplayRecorder(Engine& engine, ScriptHost& host, const ReplayStart& start, Sink sink, bool keepText)
    : engine_(engine), host_(host), sink_(std::move(sink)), keep_(keepText) {
    Write("# A Stackfall replay: stackfall --replay FILE [--headless]");
    // Must precede the other directives, as ReadReplay gives up on one that comes before the
    // version.
    Write("#@ replay " + std::to_string(kReplayVersion));
    Write("#@ seed " + std::to_string(start.seed));
    Write("#@ system-language " + json::Line(start.systemLanguage));
    if (!start.board.empty()) Write("#@ board " + start.board);
    if (start.vibration) Write("#@ vibration");
    for (const auto& [key, value] : start.preferences) Write("#@ pref " + json::Line(PreferenceEntryJson(key, value)));
    // Written after the start values, because a canvas line belongs to the body and ReadReplay
    // takes no start value after it.
    if (engine_.CanvasHeight() != kCanvasMinHeight) Write(CanvasLine(engine_.CanvasHeight()));
    // Lets SoFar give a replay that can be read even before a frame has ended: the lines above,
    // then an end at the current frame.
    keptAtFrameEnd_ = kept_.size();
    frameAtFrameEnd_ = engine_.Clock().frame;
    engine_.SetInputObserver(this);
}

ReplayRecorder::~ReplayRecorder() {
    // Another observer may have taken the place since, and it must stay. Nothing is written here:
    // without End() the pending frames and the end lines do not reach the sink.
    if (engine_.GetInputObserver() == this) engine_.SetInputObserver(nullptr);
}

// The kept text and the sink are independent: either, both or neither may receive the line.
void ReplayRecorder::Write(const std::string& line) {
    if (keep_) kept_ += line + "\n";
    if (sink_) sink_(line + "\n");
}

namespace {
std::string FramesLine(int count, float step) {
    std::string line = "frames " + std::to_string(count);
    // The default step is left out, since CheckedCommand and the driver take "frames N" to mean
    // it. Twelve frames give "frames 12", or "frames 12 0.05" with a step of 0.05f.
    if (step != kDefaultStep) line += " " + json::ShortestText(step);
    return line;
}
}  // namespace

void ReplayRecorder::WritePendingFrames() {
    // With nothing pending this does nothing, so callers can flush before each line they write
    // without checking.
    if (pendingFrames_ == 0) return;
    const std::string line = FramesLine(pendingFrames_, pendingStep_);
    pendingFrames_ = 0;
    Write(line);
}

std::string ReplayRecorder::SoFar() const {
    if (!keep_ || ended_) return kept_;
    // Cuts back to the last frame's end, dropping input queued since. With 5 frames pending at
    // that point, a key press then adds "frames 5" and the key line; both are cut off and "frames
    // 5" is written anew from the saved count. No end-field or end-state follows, so
    // CompareReplayEnd can judge just the frame number.
    std::string text = kept_.substr(0, keptAtFrameEnd_);
    if (pendingAtFrameEnd_ > 0) text += FramesLine(pendingAtFrameEnd_, stepAtFrameEnd_) + "\n";
    return text + "#@ end " + std::to_string(frameAtFrameEnd_) + "\n";
}

namespace {

// What of `after` differs from `before`: each member that is new or changed; of a member that is
// an object in both, only its members that are new or changed (one that is gone as null).
json::Value PositionChange(const json::Value& before, const json::Value& after) {
    json::Value change = json::Value::object();
    if (!after.is_object()) return change;
    for (const auto& [key, value] : after.items()) {
        const auto old = before.is_object() ? before.find(key) : before.end();
        if (before.is_object() && old != before.end() && *old == value) continue;
        if (before.is_object() && old != before.end() && old->is_object() && value.is_object()) {
            // For a member going from {"x":1,"y":2} to {"x":1,"z":3} this gives {"z":3,"y":null}:
            // x is equal and left out, z is new, and y is gone.
            json::Value members = json::Value::object();
            for (const auto& [name, member] : value.items()) {
                const auto was = old->find(name);
                if (was == old->end() || *was != member) members[name] = member;
            }
            for (const auto& [name, member] : old->items()) {
                if (!value.contains(name)) members[name] = nullptr;
            }
            change[key] = std::move(members);
        } else {
            change[key] = value;
        }
    }
    return change;
}

}  // namespace

// Must be called before the line runs, because it takes the position as it was. The result is
// empty, or a message for the user when the line sets something the recording cannot hold.
std::string ReplayRecorder::ScriptLineRunning(const std::string& line) {
    if (ended_) return "";
    const std::vector<std::string> words = Words(line.substr(0, line.find('#')));
    if (words.empty()) return "";
    // These commands reach the recorder through its observer methods, so recording them here would
    // write them twice.
    for (const char* heard : {"frames", "key", "pointer", "joystick", "app", "canvas"}) {
        if (words[0] == heard) return "";
    }
    // Frames already run belong before the coming position line, so they are flushed now;
    // WritePosition does not flush them itself.
    WritePendingFrames();
    // Taken once for a run of such lines, so three "set" lines in a row end up as one position
    // line with their joint change.
    if (!positionBefore_) positionBefore_ = host_.PositionJson(engine_);
    // The tests run left to right: the size check guards words[1], and PositionHolds is asked just
    // for a "set" of something other than "field" or "pref".
    const bool held = words[0] != "set" || words.size() < 2 || words[1] == "field" || words[1] == "pref" ||
                      host_.PositionHolds(words[1]);
    if (held) return "";
    return "a replay holds only the game's position, not " + QuotedExcerpt(words[1], 40, '\'') +
           ": the replay of this game plays on without it";
}

void ReplayRecorder::WritePosition() {
    // Nothing to write unless ScriptLineRunning took a position since the last call. Each recorded
    // event calls this first, so the change stands before the frame or input that followed it.
    if (!positionBefore_) return;
    const json::Value change = PositionChange(*positionBefore_, host_.PositionJson(engine_));
    positionBefore_.reset();
    if (!change.empty()) Write("#@ position " + json::Line(change));
}

void ReplayRecorder::End() {
    if (ended_) return;
    WritePosition();
    WritePendingFrames();
    // Set after the last position and frames are written and before the end lines. From here the
    // observer methods return at once, and SoFar gives the whole kept text without adding a second
    // end.
    ended_ = true;
    if (engine_.GetInputObserver() == this) engine_.SetInputObserver(nullptr);
    Write("#@ end " + std::to_string(engine_.Clock().frame));
    Write("#@ end-field " + FieldLine(host_));
    Write("#@ end-state " + StateLine(engine_, host_));
}

void ReplayRecorder::FrameStarting(float deltaTime) {
    if (ended_) return;
    WritePosition();
    // Equal steps are one line; the bits must agree, so that the replay runs the very same step.
    if (pendingFrames_ > 0 && std::memcmp(&pendingStep_, &deltaTime, sizeof deltaTime) != 0) WritePendingFrames();
    // Steps of 0.1, 0.1 and 0.2 seconds end as "frames 2 0.1", written when the third frame
    // starts, and a new pending count of 1.
    pendingStep_ = deltaTime;
    ++pendingFrames_;
}

void ReplayRecorder::FrameEnded() {
    if (ended_) return;
    if (engine_.Clock().frame % kCheckEvery == 0) {
        // The check follows the frames that lead to it, which also splits a long run of equal
        // steps into several lines.
        WritePendingFrames();
        Write("#@ check " + std::to_string(engine_.Clock().frame) + " " + StateFingerprint(engine_, host_));
    }
    // Saved after the check is written, so that SoFar includes it. These four values form one
    // snapshot and must be taken together.
    keptAtFrameEnd_ = kept_.size();
    pendingAtFrameEnd_ = pendingFrames_;
    stepAtFrameEnd_ = pendingStep_;
    frameAtFrameEnd_ = engine_.Clock().frame;
}

void ReplayRecorder::KeyQueued(Key key, bool down) {
    if (ended_) return;
    // The order used for each kind of input: first the position change, then the frames already
    // run, then the line itself. Writing the key first would make it take effect too early in the
    // replay.
    WritePosition();
    WritePendingFrames();
    Write("key " + std::string(KeyName(key)) + (down ? " down" : " up"));
}

void ReplayRecorder::PointerQueued(const PointerEvent& event) {
    if (ended_) return;
    WritePosition();
    WritePendingFrames();
    const char* phase = event.phase == PointerPhase::Down ? "down" : event.phase == PointerPhase::Move ? "move" : "up";
    // The shortest text reads back as the same float, so the replayed pointer lands on the very
    // same place.
    Write(std::string("pointer ") + phase + " " + json::ShortestText(event.x) + " " + json::ShortestText(event.y) +
          " " + std::to_string(event.pointer));
}

void ReplayRecorder::InputQueued(const std::string& scriptLine) {
    if (ended_) return;
    WritePosition();
    WritePendingFrames();
    // ReadReplay skips a note, so the replay stays readable although this input is not in it.
    Write(scriptLine.empty() ? "#@ note: input no script line gives was queued here; the replay lacks it" : scriptLine);
}

void ReplayRecorder::CanvasHeightChanged(float height) {
    if (ended_) return;
    WritePosition();
    WritePendingFrames();
    Write(CanvasLine(height));
}

void ReplayRecorder::ApplicationPauseNotified(bool isEnabled) {
    if (ended_) return;
    WritePosition();
    WritePendingFrames();
    Write(isEnabled ? "app background" : "app foreground");
}

ReplayChecker::ReplayChecker(Engine& engine, ScriptHost& host, FrameRunner& frames, const Replay& replay)
    : engine_(engine), host_(host), frames_(frames), replay_(replay) {}

void ReplayChecker::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count && !engine_.Os().QuitRequested(); ++i) {
        // One frame at a time, whatever the count, as a check may fall on any frame within it.
        frames_.RunFrames(1, deltaTime);
        // The first difference is the one worth reporting, as later ones may follow from it. The
        // frames still run to the end.
        if (divergence_) continue;
        const auto check = replay_.checks.find(engine_.Clock().frame);
        // The fingerprint is worked out just on frames that have a check, since it writes the
        // whole field and state as JSON.
        if (check != replay_.checks.end() && StateFingerprint(engine_, host_) != check->second) {
            divergence_ = "after frame " + std::to_string(check->first) + " the state differs from the recorded one";
        }
    }
}

bool ReplayChecker::Screenshot(const std::string& path, std::string& error) { return frames_.Screenshot(path, error); }

void ReplayChecker::ShapeScreen(int width, int height, Engine& engine) { frames_.ShapeScreen(width, height, engine); }

std::string CompareReplayEnd(const Replay& replay, std::uint64_t frame, const std::string& field,
                             const std::string& state) {
    // A replay without an end line has nothing to compare with, so it counts as equal. The frame
    // is compared first: at different frames the field and state could not be expected to match.
    if (!replay.endFrame) return "";
    if (*replay.endFrame != frame) {
        return "the replay ended at frame " + std::to_string(frame) + ", the recorded game at frame " +
               std::to_string(*replay.endFrame);
    }
    if (!replay.endField.empty() && replay.endField != field) return "the field at the end differs from the recorded one";
    const std::string recorded = WithoutNotice(replay.endState);
    const std::string played = WithoutNotice(state);
    // An end-state that was not recorded is skipped, as is an empty end-field above.
    if (!replay.endState.empty() && recorded != played) {
        const std::string what = FirstDifference(recorded, played);
        return "the state at the end differs from the recorded one" + (what.empty() ? "" : ": " + what);
    }
    return "";
}

}  // namespace platform
