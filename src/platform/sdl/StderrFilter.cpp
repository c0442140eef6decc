/*
 * Swaps the standard error descriptor for a temporary file, then replays what was written, line by
 * line, through the drop function.
 */
#include "platform/sdl/StderrFilter.h"

#include <unistd.h>

#include <array>

namespace platform::sdl {

StderrFilter::StderrFilter(Drop drop) : drop_(drop) {
    std::fflush(stderr);
    captured_ = std::tmpfile();
    if (captured_ == nullptr) return;  // nothing is held back then
    saved_ = ::dup(STDERR_FILENO);
    // If the swap fails, Restore closes the saved copy and standard error stays in use.
    if (saved_ >= 0 && ::dup2(::fileno(captured_), STDERR_FILENO) < 0) Restore();
}

StderrFilter::~StderrFilter() {
    Restore();
    if (captured_ == nullptr) return;
    std::rewind(captured_);
    std::array<char, 1024> buffer{};
    bool lineStart = true;
    bool dropping = false;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), captured_) != nullptr) {
        const std::string_view piece(buffer.data());  // a line, or the next part of a long one
        // Only a line's start is judged: a 1500-character line comes in two pieces, and the second
        // follows the first's verdict.
        if (lineStart) dropping = drop_(piece);
        if (!dropping) std::fputs(buffer.data(), stderr);
        lineStart = !piece.empty() && piece.back() == '\n';
    }
    std::fclose(captured_);
}

void StderrFilter::Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
}

}  // namespace platform::sdl
