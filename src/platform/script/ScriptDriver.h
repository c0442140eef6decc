#pragma once
// The script driver: runs the real scene from a list of commands, one per line, and prints one
// JSON object per line for each `print`. See docs/headless.md for the commands.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Json.h"
#include "platform/script/FrameRunner.h"
#include "platform/script/ScriptHost.h"
#include "platform/script/TextChannels.h"

namespace platform {

class Engine;

class ScriptDriver {
public:
    // Prints to `out`, says a bad line on `err`.
    ScriptDriver(Engine& engine, ScriptHost& host, FrameRunner& runner, TextSink& out, TextSink& err);
    // The same on streams (the native entry points; script/StreamText.cpp).
    ScriptDriver(Engine& engine, ScriptHost& host, FrameRunner& runner, std::ostream& out, std::ostream& err);

    // Runs every command; returns 0, or 2 after the first bad line (its number and reason on err).
    int Run(CharSource& in);
    int Run(std::istream& in);
    // Tells `listener` (empty: nobody) of each line that Run reads, just before it runs.
    void ListenToLines(std::function<void(const std::string& line)> listener) { lineListener_ = std::move(listener); }
    // One command; false with `error` set when it is malformed or fails.
    bool Execute(const std::string& line, std::string& error);

private:
    ScriptDriver(Engine& engine, ScriptHost& host, FrameRunner& runner, std::unique_ptr<TextSink> out,
                 std::unique_ptr<TextSink> err);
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
    std::unique_ptr<TextSink> ownOut_;  // the streams' sinks, when the driver was given streams
    std::unique_ptr<TextSink> ownErr_;
    TextSink& out_;
    TextSink& err_;
    std::function<void(const std::string& line)> lineListener_;
};

}  // namespace platform
