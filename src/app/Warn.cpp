/*
 * Cuts the message at each newline and prints the pieces in order; a trailing newline adds no
 * empty last line.
 */
#include "app/Warn.h"

#include <algorithm>
#include <cstdio>

void Warn(const std::string& message) {
    std::size_t start = 0;
    while (start < message.size()) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        const std::string line = message.substr(start, end - start);
        std::fprintf(stderr, "stackfall: %s\n", line.c_str());
        start = end + 1;
    }
}
