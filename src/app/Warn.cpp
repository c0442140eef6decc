#include "app/Warn.h"

#include <algorithm>
#include <cstdio>

#include "app/AppInfo.h"
#include "platform/services/TextExcerpt.h"

void Warn(const std::string& message) {
    std::size_t start = 0;
    while (start < message.size()) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        // The pieces from outside are escaped and cut where the message is made; this is the last guard.
        const std::string line = platform::MessageLine(message.substr(start, end - start));
        std::fprintf(stderr, "%s: %s\n", app_info::kProgramName, line.c_str());
        start = end + 1;
    }
}
