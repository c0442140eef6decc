#pragma once
// The script driver: runs the real scene from a list of commands, one per line, and prints one
// JSON object per line for each `print`. See docs/headless.md for the commands.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Reflection.h"
#include "platform/Json.h"

namespace platform {

class Engine;
class Scene;
class VirtualJoystick;

// What the game adds to the driver: its shared state and its board.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // The game's shared scalars (printed and set by their bare names).
    virtual void ReflectShared(Reflection& reflection) = 0;
    // The type of the component whose fields a bare name reaches when it is no shared value (the
    // game's controller); empty: bare names reach only the shared values.
    virtual std::string_view BareNameComponent() const { return {}; }
    // Why `text` cannot be written to `name`, a shared value or a component's "Type.field" (a value
    // the game cannot hold, such as a figure index past the figure table, or a size the game has
    // already built its grids with); empty when it can.
    virtual std::string ValueProblem(std::string_view /*name*/, const std::string& /*text*/) const { return {}; }
    // The codes a board cell can hold (`set field` refuses others).
    virtual IntRange CellCodes() const { return {}; }
    // Writes one board cell; false when the cell is not on the board.
    virtual bool SetFieldCell(int x, int y, int code) = 0;
    // What `print field` and `print tiles` print.
    virtual json::Value FieldJson() const = 0;
    virtual json::Value TilesJson() const = 0;
    // The game's position as a recorded game's setup can change it and a replay holds it: a JSON
    // object, one member for each thing it holds (a member that is an object is compared member by
    // member); null when the game has none.
    virtual json::Value PositionJson(Engine& /*engine*/) const { return nullptr; }
    // Puts a position read from a replay (every value checked when it was read) on the game:
    // only the members it holds.
    virtual void ApplyPosition(Engine& /*engine*/, const json::Value& /*position*/) {}
    // Whether a position holds what `set NAME ...` writes (the board's cells and the preferences
    // aside, which it always holds).
    virtual bool PositionHolds(std::string_view /*name*/) const { return false; }
    // The on-screen joystick the game reads now, which the `joystick` command pushes; nullptr
    // when it reads none.
    virtual VirtualJoystick* JoystickInUse(Scene& /*scene*/) const { return nullptr; }
};

// What the backend adds: running frames (headless: at once; windowed: drawn) and screenshots.
class FrameRunner {
public:
    virtual ~FrameRunner() = default;
    virtual void RunFrames(int count, float deltaTime) = 0;
    // Writes the current frame as a PNG; false with a message when it cannot.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    // The `canvas W x H` command: lays the canvas out as for a screen of that aspect. The desktop
    // makes its window that shape (its width kept) and the canvas follows the window; elsewhere the
    // engine's canvas height is set at once.
    virtual void ShapeScreen(int width, int height, Engine& engine);
    // Whether whoever watches the frames stopped them (the window closed, the program told to end),
    // as opposed to the game quitting by itself: no later frame runs.
    virtual bool StoppedByWatcher() const { return false; }
};

class ScriptDriver {
public:
    ScriptDriver(Engine& engine, ScriptHost& host, FrameRunner& runner, std::ostream& out, std::ostream& err);

    // Runs every command; returns 0, or 2 after the first bad line (its number and reason on err).
    int Run(std::istream& in);
    // Tells `listener` (empty: nobody) of each line that Run reads, just before it runs.
    void ListenToLines(std::function<void(const std::string& line)> listener) { lineListener_ = std::move(listener); }
    // One command; false with `error` set when it is malformed or fails.
    bool Execute(const std::string& line, std::string& error);

private:
    bool Call(const std::vector<std::string>& words, std::string& error);
    bool Set(const std::vector<std::string>& words, std::string& error);
    bool Joystick(const std::vector<std::string>& words, std::string& error);
    bool Print(const std::vector<std::string>& words, std::string& error);
    bool SetPreference(const std::vector<std::string>& words, std::string& error);
    // {"KEY": its stored value}, or {"KEY": null} when the store does not hold it.
    json::Value PreferenceLine(const std::string& key) const;
    void PrintLine(const json::Value& value);

    Engine& engine_;
    ScriptHost& host_;
    FrameRunner& runner_;
    std::ostream& out_;
    std::ostream& err_;
    std::function<void(const std::string& line)> lineListener_;
};

}  // namespace platform
