/*
 * Splits a text into words for callers that link no streams.
 */
#include "platform/script/TextChannels.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !IsBlank(text[at])) ++at;
        // Blanks at the end leave `at` equal to `start`, so " run  3 " gives "run" and "3" and no
        // empty word.
        if (at > start) words.emplace_back(text.substr(start, at - start));
    }
    return words;
}

}  // namespace platform
