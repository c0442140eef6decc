#pragma once
// The debug log: lines the game writes for developers, kept in order (`print state` shows them).
#include <string>
#include <vector>

namespace platform {

class DebugLog {
public:
    void Write(const std::string& line);
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

}  // namespace platform
