#pragma once
// The game's side of the script driver: the shared state and the board as JSON.
#include "platform/script/ScriptDriver.h"

class GameScriptHost : public platform::ScriptHost {
public:
    void ReflectShared(platform::Reflection& reflection) override;
    bool SetFieldCell(int x, int y, int code) override;
    platform::json::Value FieldJson() const override;
    platform::json::Value TilesJson() const override;
};
