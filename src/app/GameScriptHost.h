#pragma once
// The game's side of the script driver: the shared state, the board as JSON, the joystick in use.
#include "platform/script/ScriptHost.h"

class GameScriptHost : public platform::ScriptHost {
public:
    void ReflectShared(platform::Reflection& reflection) override;
    // Bare names that are no shared values are the controller's members.
    std::string_view BareNameComponent() const override { return "GameManager"; }
    // The board's size cannot change once it is built.
    std::string ValueProblem(std::string_view name, const std::string& text) const override;
    // Empty, a falling or settled block, the game-over picture's code.
    platform::IntRange CellCodes() const override;
    bool SetFieldCell(int x, int y, int code) override;
    platform::json::Value FieldJson() const override;
    platform::json::Value TilesJson() const override;
    // The game's position in a replay (app/ReplayPosition.h).
    platform::json::Value PositionJson(platform::Engine& engine) const override;
    void ApplyPosition(platform::Engine& engine, const platform::json::Value& position) override;
    bool PositionHolds(std::string_view name) const override;
    // The controller's joystick (the options screen chooses it).
    platform::VirtualJoystick* JoystickInUse(platform::Scene& scene) const override;
};
