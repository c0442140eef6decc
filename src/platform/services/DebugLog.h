#pragma once
// The debug log: lines the game writes for developers, kept in order and echoed to stderr.
#include <string>
#include <vector>

namespace platform {

class DebugLog {
public:
    void Write(const std::string& line);
    const std::vector<std::string>& Lines() const { return lines_; }
    void SetEcho(bool echo) { echo_ = echo; }

private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

}  // namespace platform
