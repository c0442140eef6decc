#include "platform/script/Replay.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <sstream>

#include "platform/TextExcerpt.h"
#include "platform/script/Json.h"
#include "platform/script/ScriptState.h"

namespace platform {

namespace {

constexpr float kDefaultStep = 1.0f / 30.0f;  // what `frames N` runs without a step

// The script line that lays the canvas out `height` high.
std::string CanvasLine(float height) { return "canvas 1080x" + std::to_string(static_cast<int>(height)); }
constexpr std::string_view kDirective = "#@ ";

std::string Hex64(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

std::uint64_t Fnv1a(std::uint64_t hash, const std::string& text) {
    for (const unsigned char byte : text) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string FieldLine(ScriptHost& host) { return json::Line(host.FieldJson()); }
std::string StateLine(Engine& engine, ScriptHost& host) { return json::Line(ScriptStateJson(engine, host)); }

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

bool ReadPreference(const std::string& text, std::pair<std::string, PreferenceValue>& entry) {
    const json::Value value = json::Value::parse(text, nullptr, false);
    if (!value.is_array() || value.size() != 3 || !value[0].is_string() || !value[1].is_string()) return false;
    entry.first = value[0].get<std::string>();
    const std::string type = value[1].get<std::string>();
    const json::Value& stored = value[2];
    if (type == "int" && stored.is_number_integer()) {
        const std::int64_t number = stored.get<std::int64_t>();
        if (number < INT32_MIN || number > INT32_MAX) return false;
        entry.second = static_cast<int>(number);
    } else if (type == "float" && (stored.is_number() || stored.is_null())) {
        entry.second = stored.is_null() ? std::nanf("") : static_cast<float>(stored.get<double>());
    } else if (type == "text" && stored.is_string()) {
        entry.second = stored.get<std::string>();
    } else {
        return false;
    }
    return true;
}

bool ReadWhole(const std::string& text, std::uint64_t& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    return *end == '\0';
}

// The first top-level key whose value differs between two JSON object lines.
std::string FirstDifference(const std::string& recorded, const std::string& replayed) {
    const json::Value a = json::Value::parse(recorded, nullptr, false);
    const json::Value b = json::Value::parse(replayed, nullptr, false);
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

bool ReadReplay(std::istream& in, Replay& replay, std::string& error) {
    replay = Replay{};
    std::ostringstream script;
    std::string line;
    int number = 0;
    bool versioned = false;
    while (std::getline(in, line)) {
        ++number;
        script << line << '\n';
        if (line.compare(0, kDirective.size(), kDirective) != 0) continue;
        const std::string rest = line.substr(kDirective.size());
        const std::size_t space = rest.find(' ');
        const std::string word = rest.substr(0, space);
        const std::string value = space == std::string::npos ? "" : rest.substr(space + 1);
        const auto bad = [&](const std::string& why) {
            error = "replay line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (word == "replay") {
            if (value != "1") return bad("a replay of version " + QuotedExcerpt(value, 40, '\'') + ", this game reads version 1");
            versioned = true;
            continue;
        }
        if (!versioned) return bad(QuotedExcerpt("#@ " + word, 40, '\'') + " before the '#@ replay 1' line");
        if (word == "seed") {
            if (!ReadWhole(value, replay.start.seed)) return bad("the seed is no whole number");
        } else if (word == "system-language") {
            const json::Value text = json::Value::parse(value, nullptr, false);
            if (!text.is_string()) return bad("the system language is no quoted text");
            replay.start.systemLanguage = text.get<std::string>();
        } else if (word == "board") {
            replay.start.board = value;
        } else if (word == "pref") {
            std::pair<std::string, PreferenceValue> entry;
            if (!ReadPreference(value, entry)) return bad("a preference that cannot be read: " + Excerpt(value, 80));
            replay.start.preferences.push_back(std::move(entry));
        } else if (word == "check") {
            const std::size_t gap = value.find(' ');
            std::uint64_t frame = 0;
            if (gap == std::string::npos || !ReadWhole(value.substr(0, gap), frame)) {
                return bad("usage: #@ check FRAME FINGERPRINT");
            }
            replay.checks[frame] = value.substr(gap + 1);
        } else if (word == "end") {
            std::uint64_t frame = 0;
            if (!ReadWhole(value, frame)) return bad("usage: #@ end FRAME");
            replay.endFrame = frame;
        } else if (word == "end-field") {
            replay.endField = value;
        } else if (word == "end-state") {
            replay.endState = value;
        }
        // Other "#@" lines are notes for people.
    }
    if (!versioned) {
        error = "no '#@ replay 1' line: not a replay written by --record";
        return false;
    }
    replay.script = script.str();
    return true;
}

// The notice board is left out of the comparisons: what it says comes from the system the game ran
// on (a link the desktop copied or could not open, a store it could not keep), not from the game,
// and a replay plays on another system.
namespace {
std::string WithoutNotice(const std::string& stateLine) {
    json::Value state = json::Value::parse(stateLine, nullptr, false);
    if (!state.is_object()) return stateLine;
    state.erase("notice");
    return json::Line(state);
}
}  // namespace

std::string StateFingerprint(Engine& engine, ScriptHost& host) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    hash = Fnv1a(hash, FieldLine(host));
    json::Value state = ScriptStateJson(engine, host);
    state.erase("notice");
    hash = Fnv1a(hash, json::Line(state));
    return Hex64(hash);
}

ReplayRecorder::ReplayRecorder(Engine& engine, ScriptHost& host, const ReplayStart& start, Sink sink)
    : engine_(engine), host_(host), sink_(std::move(sink)) {
    Write("# A Stackfall replay: stackfall --replay FILE [--headless]");
    Write("#@ replay 1");
    Write("#@ seed " + std::to_string(start.seed));
    Write("#@ system-language " + json::Line(start.systemLanguage));
    if (!start.board.empty()) Write("#@ board " + start.board);
    for (const auto& [key, value] : start.preferences) Write("#@ pref " + json::Line(PreferenceEntryJson(key, value)));
    if (engine_.CanvasHeight() != kCanvasMinHeight) Write(CanvasLine(engine_.CanvasHeight()));
    engine_.SetInputObserver(this);
}

ReplayRecorder::~ReplayRecorder() {
    if (engine_.GetInputObserver() == this) engine_.SetInputObserver(nullptr);
}

void ReplayRecorder::Write(const std::string& line) {
    if (sink_) sink_(line + "\n");
}

void ReplayRecorder::WritePendingFrames() {
    if (pendingFrames_ == 0) return;
    std::string line = "frames " + std::to_string(pendingFrames_);
    if (pendingStep_ != kDefaultStep) line += " " + json::ShortestText(pendingStep_);
    pendingFrames_ = 0;
    Write(line);
}

void ReplayRecorder::ScriptLineRunning(const std::string& line) {
    if (ended_) return;
    std::istringstream words(line.substr(0, line.find('#')));
    std::string command;
    words >> command;
    for (const char* heard : {"frames", "key", "pointer", "joystick", "app", "canvas"}) {
        if (command == heard) return;
    }
    WritePendingFrames();
    Write(command == "screenshot" ? "# " + line : line);
}

void ReplayRecorder::End() {
    if (ended_) return;
    WritePendingFrames();
    ended_ = true;
    if (engine_.GetInputObserver() == this) engine_.SetInputObserver(nullptr);
    Write("#@ end " + std::to_string(engine_.Clock().frame));
    Write("#@ end-field " + FieldLine(host_));
    Write("#@ end-state " + StateLine(engine_, host_));
}

void ReplayRecorder::FrameStarting(float deltaTime) {
    if (ended_) return;
    // Equal steps are one line; the bits must agree, so that the replay runs the very same step.
    if (pendingFrames_ > 0 && std::memcmp(&pendingStep_, &deltaTime, sizeof deltaTime) != 0) WritePendingFrames();
    pendingStep_ = deltaTime;
    ++pendingFrames_;
}

void ReplayRecorder::FrameEnded() {
    if (ended_ || engine_.Clock().frame % kCheckEvery != 0) return;
    WritePendingFrames();
    Write("#@ check " + std::to_string(engine_.Clock().frame) + " " + StateFingerprint(engine_, host_));
}

void ReplayRecorder::KeyQueued(Key key, bool down) {
    if (ended_) return;
    WritePendingFrames();
    Write("key " + std::string(KeyName(key)) + (down ? " down" : " up"));
}

void ReplayRecorder::PointerQueued(const PointerEvent& event) {
    if (ended_) return;
    WritePendingFrames();
    const char* phase = event.phase == PointerPhase::Down ? "down" : event.phase == PointerPhase::Move ? "move" : "up";
    Write(std::string("pointer ") + phase + " " + json::ShortestText(event.x) + " " + json::ShortestText(event.y) +
          " " + std::to_string(event.pointer));
}

void ReplayRecorder::InputQueued(const std::string& scriptLine) {
    if (ended_) return;
    WritePendingFrames();
    Write(scriptLine.empty() ? "#@ note: input no script line gives was queued here; the replay lacks it" : scriptLine);
}

void ReplayRecorder::CanvasHeightChanged(float height) {
    if (ended_) return;
    WritePendingFrames();
    Write(CanvasLine(height));
}

void ReplayRecorder::ApplicationPauseNotified(bool isEnabled) {
    if (ended_) return;
    WritePendingFrames();
    Write(isEnabled ? "app background" : "app foreground");
}

ReplayChecker::ReplayChecker(Engine& engine, ScriptHost& host, FrameRunner& frames, const Replay& replay)
    : engine_(engine), host_(host), frames_(frames), replay_(replay) {}

void ReplayChecker::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count && !engine_.Os().QuitRequested(); ++i) {
        frames_.RunFrames(1, deltaTime);
        if (divergence_) continue;
        const auto check = replay_.checks.find(engine_.Clock().frame);
        if (check != replay_.checks.end() && StateFingerprint(engine_, host_) != check->second) {
            divergence_ = "after frame " + std::to_string(check->first) + " the state differs from the recorded one";
        }
    }
}

bool ReplayChecker::Screenshot(const std::string& path, std::string& error) { return frames_.Screenshot(path, error); }

void ReplayChecker::ShapeScreen(int width, int height, Engine& engine) { frames_.ShapeScreen(width, height, engine); }

std::string CompareReplayEnd(const Replay& replay, std::uint64_t frame, const std::string& field,
                             const std::string& state) {
    if (!replay.endFrame) return "";
    if (*replay.endFrame != frame) {
        return "the replay ended at frame " + std::to_string(frame) + ", the recorded game at frame " +
               std::to_string(*replay.endFrame);
    }
    if (!replay.endField.empty() && replay.endField != field) return "the field at the end differs from the recorded one";
    const std::string recorded = WithoutNotice(replay.endState);
    const std::string played = WithoutNotice(state);
    if (!replay.endState.empty() && recorded != played) {
        const std::string what = FirstDifference(recorded, played);
        return "the state at the end differs from the recorded one" + (what.empty() ? "" : ": " + what);
    }
    return "";
}

}  // namespace platform
