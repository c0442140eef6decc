/*
 * Takes a running game down as a JSON position, checks such a position, and puts it back into a
 * game. GamePosition writes what PositionProblem accepts: values out of range are brought to the
 * nearest allowed one. PositionProblem needs only the replay's board, while PanelProblem needs the
 * built scene to compare panel names. ApplyGamePosition trusts the types and grid sizes it finds,
 * so both checks must come before it. Capture, check and restore go by the same tables of names,
 * kShared and kComponentFields.
 */
#include "app/ReplayPosition.h"

#include <cfloat>
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameScriptHost.h"
#include "core/BoardTables.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/LoadGame.h"
#include "flow/PreferenceKeys.h"
#include "flow/SaveGame.h"
#include "flow/TimerAfterPause.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/services/TextExcerpt.h"
#include "platform/ui/UiControls.h"
#include "rows/Score.h"
#include "view/DrawTiles.h"
#include "view/NextFigure.h"

namespace json = platform::json;

namespace {

using tables::kFigureCount;
constexpr int kScoreMax = 99999999;  // the eight digits the game shows
constexpr float kSecondsMax = 1000000.0f;

// A value of the game a position holds: its name (a shared value's bare name, or
// "Component.field") and its range.
enum class Kind { Bool, Seconds, Rows };
// The kind settles both the JSON type and the range. The upper end for Rows is not here, since it
// is the height of the board being played and is passed in with each check.
struct Held {
    const char* name;
    Kind kind;
};

// Each name must be spelled as ReflectShared reports it. A bool it does not report would be
// captured as null, which ValueProblem then refuses when the replay is read.
constexpr Held kShared[] = {
    {"isPause", Kind::Bool},           {"isMusic", Kind::Bool},
    {"isSound", Kind::Bool},           {"isGame", Kind::Bool},
    {"isPressedDownKey", Kind::Bool},  {"isPressedLeftKey", Kind::Bool},
    {"isPressedRightKey", Kind::Bool}, {"isRotating", Kind::Bool},
    {"isJoystick", Kind::Bool},        {"timeMoveDelay", Kind::Seconds},
    {"timeMoveDelayFastFall", Kind::Seconds}, {"timeMoveDelayLR", Kind::Seconds},
    {"countOfDeletingRows", Kind::Rows},
};

// The part before the dot is the component type looked up in the scene, the part after it the
// field its Reflect reports. Only the first component of a type is read and written.
constexpr Held kComponentFields[] = {
    {"GameManager.timer", Kind::Seconds},
    {"GameManager.timerFastFall", Kind::Seconds},
    {"GameManager.timerFallStaticBlocks", Kind::Seconds},
    {"MovingLeftRight.timerLeft", Kind::Seconds},
    {"MovingLeftRight.timerRight", Kind::Seconds},
    {"NameGameAnimation.timer", Kind::Seconds},
    {"FallStaticBlocks.isFallStaticBlocks", Kind::Bool},
    {"FallStaticBlocks.maxDeletingRows", Kind::Rows},
    {"FallStaticBlocks.startYPosForCheckingUp", Kind::Rows},
    {"JoystickController.isTouchJoystick", Kind::Bool},
    {"JoystickController.isJoystickRotateFigure", Kind::Bool},
    {"Options.isStart", Kind::Bool},
};

// A stored preference the game does not keep is taken as it is (the store held it; the game never
// reads it), within these sizes.
constexpr std::size_t kStoredKeyMax = 256;
constexpr std::size_t kStoredTextMax = 4096;

// The two tables are searched apart, so a component's field put under "shared", or a shared value
// under "fields", is not found and the position is refused.
const Held* FindHeld(const std::string& name, bool shared) {
    if (shared) {
        for (const Held& held : kShared) {
            if (name == held.name) return &held;
        }
    } else {
        for (const Held& held : kComponentFields) {
            if (name == held.name) return &held;
        }
    }
    return nullptr;
}

// Reads or writes the named bool, int and float fields of one reflection.
class FieldAccess : public platform::ReflectionVisitor {
public:
    // Holds what was read, by full name, while `write` is null. With `write` set nothing is
    // gathered here and values flow the other way, from the JSON into the fields.
    json::Value read = json::Value::object();
    const json::Value* write = nullptr;  // name -> value to write
    std::string prefix;

    void Field(std::string_view name, bool& value) override { Take(name, value); }
    void Field(std::string_view name, int& value) override { Take(name, value); }
    void Field(std::string_view name, float& value) override { Take(name, value); }

private:
    template <class T>
    void Take(std::string_view name, T& value) {
        // With the prefix "GameManager." the field `timer` becomes "GameManager.timer", the name
        // used in kComponentFields. Shared values have no prefix and keep their bare names.
        const std::string full = prefix + std::string(name);
        if (write == nullptr) {
            if constexpr (std::is_same_v<T, float>) {
                read[full] = json::Number(value);
            } else {
                read[full] = value;
            }
            return;
        }
        const auto it = write->find(full);
        // A field the position does not name keeps the value it has, so a position may hold only
        // some of them.
        if (it == write->end()) return;
        // get throws on a value of another type; ValueProblem has to have passed the position
        // first.
        value = it->template get<T>();
    }
};

// The shown state of the controller's panels and world objects, by their names.
class PanelAccess : public platform::ReflectionVisitor {
public:
    std::vector<std::pair<std::string, platform::SceneObject*>> panels;
    void Object(std::string_view name, platform::SceneObject* object) override {
        // Null objects are left out, so the users of the list can call each object without a
        // check.
        if (object != nullptr) panels.emplace_back(std::string(name), object);
    }
};

// Null when there is no "World" object or it has no GameManager. GamePosition and
// ApplyGamePosition both take that as no game to work on.
GameManager* Manager(platform::Engine& engine) {
    platform::SceneObject* world = engine.GetScene().Find("World");
    return world != nullptr ? world->GetComponent<GameManager>() : nullptr;
}

platform::Component* FirstOfType(platform::Engine& engine, std::string_view type) {
    const std::vector<platform::Component*>& all = engine.GetScene().ComponentsOfType(type);
    return all.empty() ? nullptr : all.front();
}

// Always sixteen digits with leading zeros, the form ReadHex asks for: 255 is "00000000000000ff".
// Text is used because a JSON number read as a double keeps only 53 bits exactly. The buffer has
// one place more for the ending zero.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

json::Value RandomJson(const platform::Random& random) {
    const std::array<std::uint64_t, 2> state = random.State();
    return json::Value::array({Hex(state[0]), Hex(state[1])});
}

bool ReadHex(const json::Value& value, std::uint64_t& number) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    // Checked before strtoull, which would also take leading spaces, a sign or "0x", and would
    // stop quietly at the first other character. Capitals are refused too, since Hex writes none.
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    number = std::strtoull(text.c_str(), nullptr, 16);
    return true;
}

// On false, `state` may already hold the first number, so it is to be used only after true.
bool ReadRandom(const json::Value& value, std::array<std::uint64_t, 2>& state) {
    return value.is_array() && value.size() == 2 && ReadHex(value[0], state[0]) && ReadHex(value[1], state[1]) &&
           (state[0] != 0 || state[1] != 0);
}

// The type is written beside the value, because a JSON number alone would not tell a stored int
// from a stored float and the store keeps them apart.
json::Value PreferenceJson(const platform::PreferenceValue& value) {
    if (const int* number = std::get_if<int>(&value)) return json::Value::array({"int", *number});
    if (const float* decimal = std::get_if<float>(&value)) return json::Value::array({"float", json::Number(*decimal)});
    return json::Value::array({"text", std::get<std::string>(value)});
}

// A whole number of at most six digits without a sign or leading zeros, from `text` at `at` up to
// `stop` (not taken); false when there is none.
bool ReadIndex(const std::string& text, std::size_t at, std::size_t stop, int& value) {
    // Six digits keep the value at 999999 or less, so the sum below cannot overflow an int.
    // Refusing "07" while taking "0" gives every number one spelling, and so every cell one key.
    if (stop <= at || stop - at > 6 || (text[at] == '0' && stop - at > 1)) return false;
    value = 0;
    for (std::size_t i = at; i < stop; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// "field_X_Y" of a cell of a board `columns` x `rows`.
bool IsCellKey(const std::string& key, int columns, int rows, int* x = nullptr, int* y = nullptr) {
    // On a board of 10 x 20 "field_3_12" is column 3, row 12, while "field_10_0" is no cell, the
    // columns ending at 9. A further "_" fails as well, since ReadIndex takes digits only. `x` and
    // `y` are written only on success.
    constexpr std::size_t kPrefix = pref::kCellPrefix.size();
    if (key.compare(0, kPrefix, pref::kCellPrefix) != 0) return false;
    const std::size_t gap = key.find('_', kPrefix);
    int column = 0;
    int row = 0;
    if (gap == std::string::npos || !ReadIndex(key, kPrefix, gap, column) || !ReadIndex(key, gap + 1, key.size(), row) ||
        column >= columns || row >= rows) {
        return false;
    }
    if (x != nullptr) *x = column;
    if (y != nullptr) *y = row;
    return true;
}

bool IsCellCode(const json::Value& value) {
    if (!value.is_number_integer()) return false;
    // Read as 64 bits so that the range is tested before the narrowing to int; otherwise a large
    // number could wrap round to a code that passes.
    const std::int64_t code = value.get<std::int64_t>();
    // A code counts as the game's own when LoadableCell gives it back unchanged.
    return code == 0 || (code >= INT32_MIN && code <= INT32_MAX && LoadGame::LoadableCell(static_cast<int>(code)) == code);
}

// Why `rows` is not a grid of cell codes `columns` x `height` (null entries allowed where `holes`).
std::string GridProblem(const json::Value& grid, int columns, int height, bool holes) {
    // Rows are the outer array and columns the inner. ApplyGamePosition indexes the grid by the
    // board's size without looking again, so a short grid must be stopped here.
    if (!grid.is_array() || grid.size() != static_cast<std::size_t>(height)) {
        return "its rows are not the board's " + std::to_string(height);
    }
    for (const json::Value& row : grid) {
        if (!row.is_array() || row.size() != static_cast<std::size_t>(columns)) {
            return "a row is not the board's " + std::to_string(columns) + " cells wide";
        }
        for (const json::Value& code : row) {
            if (!IsCellCode(code) && !(holes && code.is_null())) {
                return "a cell code " + platform::QuotedExcerpt(json::Line(code), 20, '\'') +
                       " is none of the game's (0, 1 to 7, 11 to 17)";
            }
        }
    }
    return "";
}

// `rows` is the board's height and matters only for Kind::Rows. Both ends are allowed: on a board
// of 20 rows, 20 passes and 21 does not.
std::string ValueProblem(const std::string& name, const json::Value& value, Kind kind, int rows) {
    const std::string what = platform::QuotedExcerpt(name, 40, '\'');
    switch (kind) {
        case Kind::Bool:
            return value.is_boolean() ? "" : what + " is true or false";
        case Kind::Seconds: {
            if (!value.is_number()) return what + " is a number of seconds";
            const double seconds = value.get<double>();
            return std::isfinite(seconds) && seconds >= 0.0 && seconds <= kSecondsMax
                       ? ""
                       : what + " is a number of seconds from 0 to " + std::to_string(static_cast<int>(kSecondsMax));
        }
        case Kind::Rows:
            return value.is_number_integer() && value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= rows
                       ? ""
                       : what + " is a number of rows, 0 to " + std::to_string(rows);
    }
    return "";
}

// The score the board's digits show (which `set score` leaves as they were), when they show one.
std::optional<int> ShownScore(const GameManager& manager) {
    // No value means that "scoreShown" is left out of the position, and applying it then leaves
    // the digits alone.
    if (manager.script_score == nullptr || manager.script_score->text_numberOfScore.empty()) return std::nullopt;
    std::string digits;
    for (const platform::TextLabel* label : manager.script_score->text_numberOfScore) {
        // One label that is missing, blank or shows anything but a single digit makes the whole
        // number unreadable; a part of it would be a wrong score.
        if (label == nullptr || label->Text().size() != 1 || label->Text()[0] < '0' || label->Text()[0] > '9') {
            return std::nullopt;
        }
        digits += label->Text();
    }
    // Eight digits give at most 99999999, which is kScoreMax and fits an int, so stoi cannot
    // throw. Labels showing 0, 0, 4 and 2 give 42.
    if (digits.size() > 8) return std::nullopt;
    return std::stoi(digits);
}

// The value of `kind` nearest to `value` that a position takes.
json::Value Nearest(const json::Value& value, Kind kind, int rows) {
    switch (kind) {
        case Kind::Bool:
            return value;
        case Kind::Seconds: {
            const double seconds = value.is_number() ? value.get<double>() : 0.0;  // null: not finite
            // A time that is not finite has no nearest value in the range, so 0 is taken.
            if (!std::isfinite(seconds)) return 0;
            const double nearest = std::clamp(seconds, 0.0, static_cast<double>(kSecondsMax));
            // A value already in range goes back as it was written. One outside is moved to the
            // end it passed: -0.5 becomes 0 and 2000000 becomes 1000000.
            return nearest == seconds ? value : json::Number(static_cast<float>(nearest));
        }
        case Kind::Rows:
            return value.is_number_integer() ? std::clamp(value.get<int>(), 0, rows) : 0;
    }
    return value;
}

}  // namespace

json::Value GamePosition(platform::Engine& engine) {
    GameManager* manager = Manager(engine);
    // Gives JSON null, not an empty object, when there is no controller or the field has no size
    // yet.
    if (manager == nullptr || Global::field.SizeX() == 0) return nullptr;
    json::Value position = json::Value::object();
    json::Value& field = position["field"] = json::Value::array();
    for (int y = 0; y < Global::sizeY; ++y) {
        json::Value& row = field.emplace_back(json::Value::array());
        for (int x = 0; x < Global::sizeX; ++x) row.push_back(LoadGame::LoadableCell(Global::field(x, y)));
    }
    // A value past what a replay takes (a score a setup set past eight digits, a timer set negative,
    // a cell code the game has not) is held as the nearest it takes, so that the replay can be read: its checks then say where
    // the game goes another way.
    position["score"] = std::clamp(Global::score, 0, kScoreMax);
    // Kept apart from "score" because the digits on the board can differ from the score the game
    // counts.
    if (const std::optional<int> shown = ShownScore(*manager)) position["scoreShown"] = *shown;
    position["next"] = LoadGame::LoadableFigure(Global::nextFigureNumber);

    FieldAccess shared;
    GameScriptHost().ReflectShared(shared);
    json::Value& sharedPart = position["shared"] = json::Value::object();
    // Goes by the table and not by what the reflection gave, so a shared value outside kShared
    // does not get into the position, where it would be refused.
    for (const Held& held : kShared) sharedPart[held.name] = Nearest(shared.read[held.name], held.kind, Global::sizeY);

    json::Value& fields = position["fields"] = json::Value::object();
    for (const Held& held : kComponentFields) {
        const std::string name = held.name;
        const std::string type = name.substr(0, name.find('.'));
        platform::Component* component = FirstOfType(engine, type);
        // A scene without the component leaves its fields out, and ApplyGamePosition leaves absent
        // members untouched.
        if (component == nullptr) continue;
        FieldAccess access;
        access.prefix = type + ".";
        component->Reflect(access);
        if (access.read.contains(name)) fields[name] = Nearest(access.read[name], held.kind, Global::sizeY);
    }

    PanelAccess panels;
    manager->Reflect(panels);
    json::Value& shown = position["shown"] = json::Value::object();
    for (const auto& [name, object] : panels.panels) shown[name] = object->IsShown();
    position["countdown"] = manager->script_timerAfterPause != nullptr && manager->script_timerAfterPause->IsCounting();
    position["random"] = RandomJson(engine.GameRandom());
    position["effectsRandom"] = RandomJson(engine.EffectsRandom());

    json::Value& prefs = position["prefs"] = json::Value::object();
    json::Value saved = json::Value::array();
    // Starts as all nulls; a null that stays means the store has no whole number for that cell.
    // That differs from 0, which is a saved code, and it is why only "savedField" may have holes.
    for (int y = 0; y < Global::sizeY; ++y) saved.push_back(json::Value(std::vector<json::Value>(Global::sizeX, nullptr)));
    for (const auto& [key, value] : engine.Preferences().Entries()) {
        int x = 0;
        int y = 0;
        // Only an int under a cell's key goes into the grid. A text or float under such a key is
        // kept with the other preferences, and PositionProblem takes it there.
        if (IsCellKey(key, Global::sizeX, Global::sizeY, &x, &y) && std::holds_alternative<int>(value)) {
            saved[y][x] = LoadGame::LoadableCell(std::get<int>(value));
        } else if (PreferenceProblem(key, value).empty()) {  // else no replay could read it
            prefs[key] = PreferenceJson(value);
        }
    }
    position["savedField"] = std::move(saved);
    return position;
}

// Used in both directions: captures and recordings skip an entry with a problem, and the reader
// refuses a replay that holds one. Ints and floats have no limits here; only the key and a text
// value do.
std::string PreferenceProblem(const std::string& key, const platform::PreferenceValue& value) {
    if (key.empty() || key.size() > kStoredKeyMax || !platform::IsValidUtf8(key)) {
        return "a preference's key is UTF-8 text of 1 to " + std::to_string(kStoredKeyMax) + " bytes";
    }
    // Read as unsigned, so that the bytes of letters outside ASCII do not turn negative and pass
    // for control bytes: 0xC3 would be -61 in a signed char, below 0x20.
    for (const unsigned char byte : key) {
        if (byte < 0x20 || byte == 0x7f) return "a preference's key holds a control byte";
    }
    const std::string* text = std::get_if<std::string>(&value);
    if (text != nullptr && (text->size() > kStoredTextMax || !platform::IsValidUtf8(*text))) {
        return "the preference " + platform::QuotedExcerpt(key, 40, '\'') + " is UTF-8 text of at most " +
               std::to_string(kStoredTextMax) + " bytes";
    }
    return "";
}

namespace {

// The board fixes the grid sizes and row limits for the whole check. An empty name means the
// default size, and a name that cannot be read makes the check fail before any member is looked
// at.
bool BoardOf(const platform::ReplayStart& start, config::BoardSize& board) {
    board = config::BoardSize{};
    if (start.board.empty()) return true;
    std::string error;
    const std::optional<config::BoardSize> parsed = ParseBoardSize(start.board, error);
    if (!parsed) return false;
    board = *parsed;
    return true;
}

}  // namespace

// Every member may be absent, but one that is there must be known and valid. The first problem
// found is returned and the rest is not looked at.
std::string PositionProblem(const json::Value& position, const platform::ReplayStart& start) {
    config::BoardSize board;
    if (!BoardOf(start, board)) return "the replay's board cannot be played";
    if (!position.is_object()) return "no JSON object";
    // Compares in 64 bits, so that whatever passes with int limits can later be read as an int
    // without loss.
    const auto integer = [](const json::Value& value, std::int64_t least, std::int64_t most) {
        return value.is_number_integer() && value.get<std::int64_t>() >= least && value.get<std::int64_t>() <= most;
    };
    for (const auto& [member, value] : position.items()) {
        const std::string name = platform::QuotedExcerpt(member, 40, '\'');
        std::string why;
        if (member == "field" || member == "savedField") {
            // Null cells are allowed in the saved field only; in the field each cell needs a code,
            // since ApplyGamePosition reads every one as an int.
            why = GridProblem(value, board.columns, board.rows, member == "savedField");
            if (!why.empty()) why = "the " + std::string(member == "field" ? "field" : "saved field") + ": " + why;
        } else if (member == "score" || member == "scoreShown") {
            if (!integer(value, 0, kScoreMax)) why = "the score is a whole number from 0 to " + std::to_string(kScoreMax);
        } else if (member == "next") {
            if (!integer(value, 0, kFigureCount - 1)) why = "the next figure is a figure index, 0 to 6";
        } else if (member == "shared" || member == "fields") {
            if (!value.is_object()) return name + " is a JSON object";
            for (const auto& [field, fieldValue] : value.items()) {
                const Held* held = FindHeld(field, member == "shared");
                if (held == nullptr) return "a position holds no value " + platform::QuotedExcerpt(field, 40, '\'');
                why = ValueProblem(field, fieldValue, held->kind, board.rows);
                if (!why.empty()) break;
            }
        } else if (member == "shown") {
            if (!value.is_object()) return name + " is a JSON object";
            for (const auto& [panel, shown] : value.items()) {
                // Without a scene only the form of a name can be judged: "GO_" in front, at most
                // 80 characters, and only those listed. Whether the game has such a panel is left
                // to PanelProblem.
                const bool known = panel.compare(0, 3, "GO_") == 0 && panel.size() <= 80 &&
                                   panel.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_0123456789[]") ==
                                       std::string::npos;
                if (!known || !shown.is_boolean()) {
                    return "the shown panels are the game's panels by name, each true or false";
                }
            }
        } else if (member == "countdown") {
            if (!value.is_boolean()) why = "the countdown is true or false";
        } else if (member == "random" || member == "effectsRandom") {
            std::array<std::uint64_t, 2> state{};
            if (!ReadRandom(value, state)) why = name + " is two 16-digit hexadecimal numbers, not both 0";
        } else if (member == "prefs") {
            if (!value.is_object()) return name + " is a JSON object";
            for (const auto& [key, entry] : value.items()) {
                if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) {
                    return "a preference in a position is [TYPE, VALUE]";
                }
                const std::string& type = entry[0].get_ref<const std::string&>();
                platform::PreferenceValue stored;
                if (type == "int" && integer(entry[1], INT32_MIN, INT32_MAX)) {
                    stored = static_cast<int>(entry[1].get<std::int64_t>());
                } else if (type == "float" &&
                           (entry[1].is_null() || (entry[1].is_number() && std::fabs(entry[1].get<double>()) <= FLT_MAX))) {
                    // Null stands for a float that is not finite and comes back as NaN, as JSON
                    // has no number for it. The limit of FLT_MAX comes before the cast because a
                    // double beyond it, such as 1e39, cannot be cast to float with a defined
                    // result.
                    stored = entry[1].is_null() ? std::nanf("") : static_cast<float>(entry[1].get<double>());
                } else if (type == "text" && entry[1].is_string()) {
                    stored = entry[1].get<std::string>();
                } else {
                    return "the preference " + platform::QuotedExcerpt(key, 40, '\'') + " is no [TYPE, VALUE]";
                }
                why = PreferenceProblem(key, stored);
                if (!why.empty()) break;
                // A cell must not be given in two places that could disagree. A key outside the
                // board, such as "field_12_3" on ten columns, is no cell here and stays an
                // ordinary preference.
                if (type == "int" && IsCellKey(key, board.columns, board.rows)) return "a saved cell is in \"savedField\"";
            }
        } else {
            // Unknown members are refused and not skipped, so a misspelled one is reported instead
            // of silently having no effect.
            why = "a position holds no member " + name;
        }
        if (!why.empty()) return why;
    }
    return "";
}

// Gives the platform's replay reader the game's own checks as functions.
platform::ReplayRules GameReplayRules() {
    platform::ReplayRules rules;
    rules.preference = PreferenceProblem;
    rules.position = PositionProblem;
    return rules;
}

// Expects a position that PositionProblem has passed, and a scene already built: without a
// controller the list of panels is empty and every named panel counts as unknown. A position
// without "shown" has nothing to compare.
std::string PanelProblem(platform::Engine& engine, const json::Value& position) {
    const auto shown = position.find("shown");
    if (shown == position.end()) return "";
    GameManager* manager = Manager(engine);
    PanelAccess panels;
    if (manager != nullptr) manager->Reflect(panels);
    for (const auto& [name, value] : shown->items()) {
        bool known = false;
        for (const auto& panel : panels.panels) known = known || panel.first == name;
        if (!known) return "the game has no panel " + platform::QuotedExcerpt(name, 40, '\'');
    }
    return "";
}

// Applies the members in a fixed order, skipping those that are absent. It returns no error and
// checks little, so the position must have passed PositionProblem and PanelProblem, and the game
// must have the board the replay names.
void ApplyGamePosition(platform::Engine& engine, const json::Value& position) {
    GameManager* manager = Manager(engine);
    if (manager == nullptr || Global::field.SizeX() == 0) return;
    platform::PreferenceStore& store = engine.Preferences();
    // Entries are set one by one over what the store has; keys the position does not name stay in
    // the store.
    if (const auto prefs = position.find("prefs"); prefs != position.end()) {
        for (const auto& [key, entry] : prefs->items()) {
            const std::string& type = entry[0].get_ref<const std::string&>();
            if (type == "int") {
                store.SetInt(key, entry[1].get<int>());
            } else if (type == "float") {
                store.SetFloat(key, entry[1].is_null() ? std::nanf("") : entry[1].get<float>());
            } else {
                store.SetString(key, entry[1].get<std::string>());
            }
        }
    }
    if (const auto saved = position.find("savedField"); saved != position.end()) {
        for (int y = 0; y < Global::sizeY; ++y) {
            for (int x = 0; x < Global::sizeX; ++x) {
                const json::Value& code = (*saved)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                // A null leaves the stored cell as it is and does not erase it.
                if (!code.is_null()) store.SetInt(SaveGame::CellKey(x, y), code.get<int>());
            }
        }
    }
    // Done before the shared values and fields are written, so if showing or hiding a panel
    // changes one that the position holds, the position's value still stands.
    if (const auto shown = position.find("shown"); shown != position.end()) {
        PanelAccess panels;
        manager->Reflect(panels);
        for (const auto& [name, object] : panels.panels) {
            if (const auto it = shown->find(name); it != shown->end()) object->SetShown(it->get<bool>());
        }
    }
    if (const auto shared = position.find("shared"); shared != position.end()) {
        FieldAccess access;
        // Points into `position` without a copy; it is used only during the ReflectShared call
        // below.
        access.write = &*shared;
        GameScriptHost().ReflectShared(access);
    }
    if (const auto fields = position.find("fields"); fields != position.end()) {
        for (const auto& [name, value] : fields->items()) {
            const std::string type = name.substr(0, name.find('.'));
            platform::Component* component = FirstOfType(engine, type);
            if (component == nullptr) continue;
            FieldAccess access;
            access.prefix = type + ".";
            // An object with this one field, such as {"GameManager.timer": 0.5}. Reflect visits
            // the component's other fields too, but Take finds no entry for them and leaves them
            // alone.
            const json::Value one = json::Value{{name, value}};
            access.write = &one;
            component->Reflect(access);
        }
    }
    if (const auto field = position.find("field"); field != position.end()) {
        for (int y = 0; y < Global::sizeY; ++y) {
            for (int x = 0; x < Global::sizeX; ++x) {
                Global::field(x, y) = (*field)[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)].get<int>();
            }
        }
        // Drawn only once all cells are in place, so the tiles show the new field and not a mix of
        // both.
        manager->script_drawTiles->DrawField();
        manager->script_drawTiles->DrawStaticBlocks();
    }
    // Sets the number the game counts with and nothing on the screen; the digits change only
    // through "scoreShown" below.
    if (const auto score = position.find("score"); score != position.end()) Global::score = score->get<int>();
    if (const auto shown = position.find("scoreShown"); shown != position.end()) {
        manager->script_score->WriteScore(shown->get<int>());
    }
    if (const auto next = position.find("next"); next != position.end()) {
        // The figure goes through LoadableFigure here as it does on capture, so both sides hold to
        // the same set of figures.
        manager->script_nextFigure->NextFigureTileInit(LoadGame::LoadableFigure(next->get<int>()));
    }
    if (const auto countdown = position.find("countdown"); countdown != position.end() && manager->script_timerAfterPause) {
        TimerAfterPause& timer = *manager->script_timerAfterPause;
        if (countdown->get<bool>()) {
            if (timer.IsCounting()) timer.StopCounterTimerAfterPause();  // afresh, as the setup started it
            timer.StartCounterTimerAfterPause();
        } else if (timer.IsCounting()) {
            // Stopped only when it is counting; a countdown already at rest is left alone.
            timer.StopCounterTimerAfterPause();
        }
    }
    // Last: the drawing above may have drawn from the generators.
    std::array<std::uint64_t, 2> state{};
    // A state that cannot be read leaves the generator going on from where it is.
    if (const auto random = position.find("random"); random != position.end() && ReadRandom(*random, state)) {
        engine.GameRandom().SetState(state);
    }
    if (const auto random = position.find("effectsRandom"); random != position.end() && ReadRandom(*random, state)) {
        engine.EffectsRandom().SetState(state);
    }
}

// Tells whether a value, by its bare or its full name, is part of a position. The next figure is
// known by its shared name here, though its member is called "next".
bool PositionHolds(const std::string& name) {
    if (name == "score" || name == "nextFigureNumber") return true;
    // "timer" is found as "GameManager.timer" by the last lookup below, but "timerLeft" is not: it
    // belongs to another component and needs its full name, "MovingLeftRight.timerLeft".
    if (FindHeld(name, true) != nullptr || FindHeld(name, false) != nullptr) return true;
    // A bare name of the controller's is "GameManager.NAME".
    return FindHeld("GameManager." + name, false) != nullptr;
}
