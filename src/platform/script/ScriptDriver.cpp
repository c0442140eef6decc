/*
 * Reads a script one line at a time, splits each line into words and carries it out on the engine,
 * the game host or the frame runner. Run stops at the first line that Execute refuses; Execute
 * handles the short commands itself and passes call, set, joystick and print to methods of their
 * own. Named fields and operations are reached through reflection: a visitor built for one name is
 * shown to a component, and the method then judges what the visitor caught. A command that fails
 * fills in an error text, and Run prints it with the line number.
 */
#include "platform/script/ScriptDriver.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/services/TextExcerpt.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/Json.h"
#include "platform/script/LineReader.h"
#include "platform/script/NumberText.h"
#include "platform/script/ScriptState.h"

namespace platform {

namespace {

// " (a figure index, 0 to 6)": what a value in `range` is, for a message.
std::string RangeText(const IntRange& range) {
    return " (" + std::string(range.what) + ", " + std::to_string(range.min) + " to " + std::to_string(range.max) + ")";
}

// FLT_MAX as the top means the range has no upper end, so a range from 0.5 reads "0.5 or more"
// with that top and "0.5 to 2.5" with a top of 2.5. The test is for exactly FLT_MAX; a merely
// large maximum is printed as a number.
std::string RangeText(const FloatRange& range) {
    const std::string low = json::ShortestText(range.min);
    const std::string high = json::ShortestText(range.max);
    return " (" + std::string(range.what) + ", " + (range.max == FLT_MAX ? low + " or more" : low + " to " + high) + ")";
}

// The words from `first` on, one space between each two.
std::string JoinWords(const std::vector<std::string>& words, std::size_t first) {
    std::string joined;
    for (std::size_t i = first; i < words.size(); ++i) joined += (i > first ? " " : "") + words[i];
    return joined;
}

// Only these four exact spellings count, so "True" or "yes" is refused. On refusal `value` is not
// touched, which lets FieldSetter hand in the live field directly.
bool ParseBool(const std::string& text, bool& value) {
    if (text == "true" || text == "1") {
        value = true;
        return true;
    }
    if (text == "false" || text == "0") {
        value = false;
        return true;
    }
    return false;
}

// Finds one named operation of a component in each of its three forms.
class OperationFinder : public ReflectionVisitor {
public:
    explicit OperationFinder(std::string_view name) : name_(name) {}
    // Each form has its own slot because a component may offer one name in several forms; Call
    // picks among them by the argument it has. The callables run only after Reflect has returned,
    // so they must not depend on anything that lives only during the visit.
    void Operation(std::string_view name, std::function<void()> call) override {
        if (name == name_) plain = std::move(call);
    }
    void OperationInt(std::string_view name, std::function<void(int)> call) override {
        if (name == name_) withInt = std::move(call);
    }
    void OperationIntIn(std::string_view name, std::function<void(int)> call, const IntRange& range) override {
        if (name != name_) return;
        withInt = std::move(call);
        intRange = range;
    }
    void OperationText(std::string_view name, std::function<void(const std::string&)> call) override {
        if (name == name_) withText = std::move(call);
    }
    std::function<void()> plain;
    std::function<void(int)> withInt;
    std::optional<IntRange> intRange;  // the numbers withInt takes, when it says
    std::function<void(const std::string&)> withText;

private:
    std::string_view name_;
};

// Writes one named field from its text; a value outside the field's range is refused, and the field
// keeps its value.
class FieldSetter : public ReflectionVisitor {
public:
    FieldSetter(std::string_view name, const std::string& text) : name_(name), text_(text) {}
    void Field(std::string_view name, bool& value) override {
        if (name == name_) Take(ParseBool(text_, value));
    }
    void Field(std::string_view name, int& value) override {
        if (name == name_) Take(ParseInt(text_, value));
    }
    void Field(std::string_view name, float& value) override {
        if (name == name_) Take(ParseFloat(text_, value));
    }
    void Field(std::string_view name, std::string& value) override {
        if (name != name_) return;
        value = text_;
        Take(true);
    }
    // Parses into a local first, so a number outside the range never reaches the field. With a
    // range of 0 to 6 and the text "7", parsing succeeds, the upper test fails, the field stays as
    // it was and Take records a found but refused value along with the range text. Once a field
    // has been found, a later one of the same name is left alone here.
    void FieldIn(std::string_view name, int& value, const IntRange& range) override {
        if (name != name_ || found) return;
        int parsed = 0;
        const bool ok = ParseInt(text_, parsed) && parsed >= range.min && parsed <= range.max;
        if (ok) value = parsed;
        Take(ok, RangeText(range));
    }
    void FieldIn(std::string_view name, float& value, const FloatRange& range) override {
        if (name != name_ || found) return;
        float parsed = 0.0f;
        // A NaN fails both comparisons and so is refused, and positive infinity lies beyond even
        // an upper bound of FLT_MAX.
        const bool ok = ParseFloat(text_, parsed) && parsed >= range.min && parsed <= range.max;
        if (ok) value = parsed;
        Take(ok, RangeText(range));
    }
    // `found` without `parsed` means the name exists but the text does not suit it; Set needs the
    // two apart to choose its message.
    bool found = false;
    bool parsed = false;
    std::string range;  // " (what it takes)" of a field that says

private:
    void Take(bool ok, std::string rangeText = {}) {
        if (found) return;
        found = true;
        parsed = ok;
        range = std::move(rangeText);
    }
    std::string_view name_;
    const std::string& text_;
};

}  // namespace

ScriptDriver::ScriptDriver(Engine& engine, ScriptHost& host, FrameRunner& runner, TextSink& out, TextSink& err)
    : engine_(engine), host_(host), runner_(runner), out_(out), err_(err) {}

// Members are initialised in the order the class declares them, not in the order of this list, so
// ownOut_ and ownErr_ must stay declared ahead of out_ and err_, which are bound to what they
// point at. Both pointers must be non-null. The references use the members because the parameters
// are empty once moved from.
ScriptDriver::ScriptDriver(Engine& engine, ScriptHost& host, FrameRunner& runner, std::unique_ptr<TextSink> out,
                           std::unique_ptr<TextSink> err)
    : engine_(engine),
      host_(host),
      runner_(runner),
      ownOut_(std::move(out)),
      ownErr_(std::move(err)),
      out_(*ownOut_),
      err_(*ownErr_) {}

// A line is read up to kScriptLineLength bytes: a longer command is refused unread; a longer comment
// is skipped (a replay's end lines hold a whole board).
int ScriptDriver::Run(CharSource& in) {
    LineReader reader(in, kScriptLineLength, kScriptLineLength);
    std::string line;
    while (reader.Next(line)) {
        const std::uint64_t number = reader.Number();
        if (reader.TooLong() && !IsComment(line)) {
            err_.Write("script line " + std::to_string(number) + ": " +
                       PrintableText("a line longer than " + std::to_string(kScriptLineLength) +
                                     " bytes, which no command is: " + QuotedExcerpt(line, 40, '\'')) +
                       "\n");
            err_.Flush();
            return 2;
        }
        if (lineListener_) lineListener_(line);
        std::string error;
        if (!Execute(line, error)) {
            err_.Write("script line " + std::to_string(number) + ": " + MessageLine(error) + "\n");
            err_.Flush();
            return 2;
        }
        if (engine_.Os().QuitRequested()) return 0;  // the game quit: no later line runs
    }
    return 0;
}

bool ScriptDriver::Execute(const std::string& rawLine, std::string& error) {
    // Cuts at the first '#' wherever it stands, so a comment may follow a command, and no argument
    // can contain that character. Without one, find gives npos and substr keeps the whole line.
    const std::string line = rawLine.substr(0, rawLine.find('#'));
    const std::vector<std::string> words = Words(line);
    if (words.empty()) return true;
    const std::string& command = words[0];

    if (command == "frames") {
        int count = 0;
        float dt = 1.0f / 30.0f;
        // The tests run left to right and stop at the first failure, so words[1] is read only when
        // it exists. N may be 0 and DT may be 0; a negative value of either is refused, as is a DT
        // that is infinite or NaN.
        if (words.size() < 2 || words.size() > 3 || !ParseInt(words[1], count) || count < 0 ||
            (words.size() == 3 && (!ParseFloat(words[2], dt) || !std::isfinite(dt) || dt < 0.0f))) {
            error = "usage: frames N [DT]  (N frames of DT seconds, default 1/30)";
            return false;
        }
        runner_.RunFrames(count, dt);
        return true;
    }
    if (command == "key") {
        // KeyFromName is asked only when there are three words, so a key that holds a value also
        // proves that words[2] can be read below.
        const std::optional<Key> key = words.size() == 3 ? KeyFromName(words[1]) : std::nullopt;
        if (!key || (words[2] != "down" && words[2] != "up")) {
            error = "usage: key NAME down|up, NAME one of LeftArrow RightArrow DownArrow UpArrow A D S E Q LeftAlt "
                    "RightAlt LeftControl RightControl Escape";
            return false;
        }
        if (words[2] == "down") {
            engine_.Keys().QueueDown(*key);
        } else {
            engine_.Keys().QueueUp(*key);
        }
        return true;
    }
    if (command == "pointer") {
        float x = 0.0f;
        float y = 0.0f;
        int id = 0;
        const bool shapeOk = (words.size() == 4 || words.size() == 5) && ParseFloat(words[2], x) &&
                             ParseFloat(words[3], y) && (words.size() == 4 || ParseInt(words[4], id));
        const std::string phase = words.size() > 1 ? words[1] : "";
        if (!shapeOk || (phase != "down" && phase != "move" && phase != "up")) {
            error = "usage: pointer down|move|up X Y [ID]  (canvas pixels, 1080 x 1920, or as high as the canvas is; ID tells fingers apart)";
            return false;
        }
        const PointerPhase kind = phase == "down" ? PointerPhase::Down
                                  : phase == "move" ? PointerPhase::Move
                                                    : PointerPhase::Up;
        engine_.QueuePointer(PointerEvent{id, kind, x, y});
        return true;
    }
    if (command == "app") {
        if (words.size() != 2 || (words[1] != "background" && words[1] != "foreground")) {
            error = "usage: app background|foreground";
            return false;
        }
        engine_.NotifyApplicationPause(words[1] == "background");
        return true;
    }
    if (command == "joystick") return Joystick(words, error);
    if (command == "call") return Call(words, error);
    if (command == "set") return Set(words, error);
    if (command == "print") return Print(words, error);
    if (command == "canvas") {
        int width = 0;
        int height = 0;
        // For 1080x2340 the cross is at index 4, so the width is read from "1080" and the height
        // from "2340". A wrong word count takes the same npos path as a missing 'x', so words[1]
        // is never read when absent. Each side must lie in 1 to 100000.
        const std::size_t cross = words.size() == 2 ? words[1].find('x') : std::string::npos;
        if (cross == std::string::npos || !ParseInt(words[1].substr(0, cross), width) ||
            !ParseInt(words[1].substr(cross + 1), height) || width <= 0 || height <= 0 || width > 100000 ||
            height > 100000) {
            error = "usage: canvas WxH  (lay the canvas out as for a screen W x H, e.g. 1080x2340: 1080 wide, "
                    "1920 to 2520 high)";
            return false;
        }
        runner_.ShapeScreen(width, height, engine_);
        return true;
    }
    if (command == "screenshot") {
        if (words.size() != 2) {
            error = "usage: screenshot FILE.png";
            return false;
        }
        return runner_.Screenshot(words[1], error);
    }
    // Every known command has returned by now. A new one needs its branch above this point and its
    // name in the list below.
    error = "unknown command " + QuotedExcerpt(command, 40, '\'') +
            " (frames, key, pointer, joystick, app, call, set, print, canvas, screenshot)";
    return false;
}

// The push reaches the joystick in the next frame's input step, as a finger's would; the
// joystick is the one in use when the line runs.
bool ScriptDriver::Joystick(const std::vector<std::string>& words, std::string& error) {
    float right = 0.0f;
    float up = 0.0f;
    const bool release = words.size() == 2 && words[1] == "release";
    const bool push = words.size() == 3 && ParseFloat(words[1], right) && ParseFloat(words[2], up) &&
                      std::isfinite(right) && std::isfinite(up);
    if (!release && !push) {
        error = "usage: joystick RIGHT UP | joystick release  (the push in handle ranges: 1 0 full right, 0 -1 "
                "full down)";
        return false;
    }
    VirtualJoystick* stick = host_.JoystickInUse(engine_.GetScene());
    if (stick == nullptr) {
        error = "no joystick is in use";
        return false;
    }
    if (release) {
        // Captures the pointer, not the joystick, and runs after this command has returned, so the
        // joystick must still exist when the queued input is taken. The text beside it spells out
        // the same command.
        engine_.QueueInput([stick] { stick->Release(); }, "joystick release");
    } else {
        engine_.QueueInput([stick, right, up] { stick->SetPush(right, up); },
                           "joystick " + json::ShortestText(right) + " " + json::ShortestText(up));
    }
    return true;
}

bool ScriptDriver::Call(const std::vector<std::string>& words, std::string& error) {
    // The name is split at the first dot: Board.Spawn gives type Board and operation Spawn. With
    // no second word, npos stands in and leads to the usage message.
    const std::size_t dot = words.size() >= 2 ? words[1].find('.') : std::string::npos;
    if (words.size() < 2 || words.size() > 3 || dot == std::string::npos) {
        error = "usage: call Component.Operation [ARG]";
        return false;
    }
    const std::string type = words[1].substr(0, dot);
    const std::string operation = words[1].substr(dot + 1);
    // Only the first component of the type is called, unlike Set, which goes on to others of the
    // type until one has the field.
    const std::vector<Component*>& ofType = engine_.GetScene().ComponentsOfType(type);
    Component* found = ofType.empty() ? nullptr : ofType.front();
    if (found == nullptr) {
        error = "no component " + QuotedExcerpt(type, 40, '\'') + " in the scene";
        return false;
    }
    OperationFinder finder(operation);
    found->Reflect(finder);
    int number = 0;
    // The argument count chooses between the plain form and the others, and a number is tried
    // before text. A number that parses but lies out of range is refused outright: with 0 to 6, an
    // argument of 9 is an error even if the operation also has a text form. An argument that is no
    // number goes to the text form if there is one.
    if (words.size() == 2 && finder.plain) {
        finder.plain();
    } else if (words.size() == 3 && finder.withInt && ParseInt(words[2], number)) {
        if (finder.intRange && (number < finder.intRange->min || number > finder.intRange->max)) {
            error = QuotedExcerpt(words[2], 40, '\'') + " is not a value for " + type + "." + operation +
                    RangeText(*finder.intRange);
            return false;
        }
        finder.withInt(number);
    } else if (words.size() == 3 && finder.withText) {
        finder.withText(words[2]);
    } else if (!finder.plain && !finder.withInt && !finder.withText) {
        error = type + " has no operation " + QuotedExcerpt(operation, 40, '\'');
        return false;
    } else {
        error = type + "." + operation + (words.size() == 2 ? " needs an argument" : " takes no such argument");
        return false;
    }
    return true;
}

bool ScriptDriver::Set(const std::vector<std::string>& words, std::string& error) {
    if (words.size() == 5 && words[1] == "field") {
        int x = 0;
        int y = 0;
        int code = 0;
        if (!ParseInt(words[2], x) || !ParseInt(words[3], y) || !ParseInt(words[4], code)) {
            error = "usage: set field X Y CODE";
            return false;
        }
        if (const IntRange codes = host_.CellCodes(); code < codes.min || code > codes.max) {
            error = QuotedExcerpt(words[4], 40, '\'') + " is not a value for cell " + words[2] + " " + words[3] +
                    RangeText(codes);
            return false;
        }
        if (!host_.SetFieldCell(x, y, code)) {
            error = "cell " + words[2] + " " + words[3] + " is not on the board";
            return false;
        }
        return true;
    }
    if (words.size() >= 2 && words[1] == "pref") return SetPreference(words, error);
    if (words.size() != 3) {
        error = "usage: set field X Y CODE | set NAME VALUE | set Component.field VALUE | "
                "set pref KEY int|float|text VALUE";
        return false;
    }
    const std::string& name = words[1];
    const std::size_t dot = name.find('.');
    // The view points into words[1] and the setter keeps a reference to words[2]; both outlive it.
    // Taking substr of the string instead of the view would leave name_ pointing at a destroyed
    // temporary.
    FieldSetter setter(dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1),
                       words[2]);
    const auto reflectComponent = [&](std::string_view type) {
        // Stops offering the setter once a component has the field, even if the value was refused,
        // so at most one component is changed.
        for (Component* component : engine_.GetScene().ComponentsOfType(type)) {
            if (!setter.found) component->Reflect(setter);
        }
    };
    // The game's veto comes before reflection, because the setter writes the field as soon as it
    // meets it.
    if (const std::string problem = host_.ValueProblem(name, words[2]); !problem.empty()) {
        error = problem;
        return false;
    }
    if (dot == std::string::npos) {
        // Shared values win over a component field of the same name; the fallback component is
        // tried only when none matched. A dotted name skips the shared values.
        host_.ReflectShared(setter);
        const std::string_view fallback = host_.BareNameComponent();
        if (!setter.found && !fallback.empty()) reflectComponent(fallback);
    } else {
        reflectComponent(std::string_view(name).substr(0, dot));
    }
    if (!setter.found) {
        error = "no field " + QuotedExcerpt(name, 40, '\'');
        return false;
    }
    if (!setter.parsed) {
        error = QuotedExcerpt(words[2], 40, '\'') + " is not a value for " + name + setter.range;
        return false;
    }
    return true;
}

bool ScriptDriver::Print(const std::vector<std::string>& words, std::string& error) {
    const std::string what = words.size() == 2 ? words[1] : "";
    if (what == "field") {
        PrintLine(host_.FieldJson());
    } else if (what == "tiles") {
        PrintLine(host_.TilesJson());
    } else if (what == "state") {
        PrintLine(ScriptStateJson(engine_, host_));
    } else if (what == "canvas") {
        PrintLine(json::Value{{"canvas", json::Value{{"width", static_cast<int>(Engine::kCanvasWidth)},
                                                     {"height", static_cast<int>(engine_.CanvasHeight())}}}});
    } else if (words.size() == 3 && words[1] == "pref") {
        PrintLine(PreferenceLine(words[2]));
    } else {
        error = "usage: print field|tiles|state|canvas|pref KEY";
        return false;
    }
    return true;
}

bool ScriptDriver::SetPreference(const std::vector<std::string>& words, std::string& error) {
    const std::string type = words.size() >= 5 ? words[3] : "";
    const bool oneValue = words.size() == 5;
    // A type that is not empty proves at least five words, so words[4] is valid below. int and
    // float take exactly one value, while text may run on: set pref name text Ann Lee stores words
    // 4 and 5 as "Ann Lee".
    if (type != "text" && !((type == "int" || type == "float") && oneValue)) {
        error = "usage: set pref KEY int|float|text VALUE  (a text is the rest of the line)";
        return false;
    }
    const std::string& key = words[2];
    const std::string& value = words[4];
    PreferenceStore& store = engine_.Preferences();
    int number = 0;
    float decimal = 0.0f;
    if (type == "text") {
        store.SetString(key, JoinWords(words, 4));
    } else if (type == "int" && ParseInt(value, number)) {
        store.SetInt(key, number);
    } else if (type == "float" && ParseFloat(value, decimal)) {
        store.SetFloat(key, decimal);
    } else {
        error = QuotedExcerpt(value, 40, '\'') + " is not a value of type " + type;
        return false;
    }
    store.Flush();
    return true;
}

json::Value ScriptDriver::PreferenceLine(const std::string& key) const {
    json::Value line;
    // Set first so that the key is in the answer even when no entry matches below.
    line[key] = nullptr;
    for (const auto& [storedKey, value] : engine_.Preferences().Entries()) {
        if (storedKey == key) line[key] = PreferenceJson(value);
    }
    return line;
}

void ScriptDriver::PrintLine(const json::Value& value) {
    out_.Write(json::Line(value) + "\n");
    out_.Flush();
}

}  // namespace platform
