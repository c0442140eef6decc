#pragma once
// The script driver: runs the real scene from a list of commands, one per line, and prints one
// JSON object per line for each `print`. See docs/headless.md for the commands.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Json.h"
#include "platform/script/FrameRunner.h"
#include "platform/script/ScriptHost.h"

namespace platform {

class Engine;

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
