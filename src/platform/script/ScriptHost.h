#pragma once
// What the game adds to the script driver: its shared state, its board and its position.
#include <string>
#include <string_view>

#include "platform/Json.h"
#include "platform/scene/Reflection.h"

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

}  // namespace platform
