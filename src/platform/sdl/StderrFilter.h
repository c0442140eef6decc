#pragma once
// Standard error held back while something noisy runs: it goes to a temporary file for the life of
// the object, then standard error is restored and every line the filter does not drop is passed on
// to it. Lines that other threads write meanwhile come late, but come. Works on the file descriptor,
// so it also catches what C libraries below SDL print.
#include <cstdio>
#include <string_view>

namespace platform::sdl {

class StderrFilter {
public:
    using Drop = bool (*)(std::string_view line);
    explicit StderrFilter(Drop drop);
    ~StderrFilter();
    StderrFilter(const StderrFilter&) = delete;
    StderrFilter& operator=(const StderrFilter&) = delete;

private:
    void Restore();

    Drop drop_;
    std::FILE* captured_ = nullptr;
    int saved_ = -1;  // the real standard error while it is held back
};

}  // namespace platform::sdl
