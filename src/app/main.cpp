// The stackfall binary: the desktop game, or with --headless the scripted run without a window.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "app/AppInfo.h"
#include "app/AppOptions.h"
#include "app/HeadlessApp.h"
#include "app/PathOptions.h"
#include "app/ReplayApp.h"
#include "app/Warn.h"

#ifdef STACKFALL_WITH_SDL
#include "app/DesktopApp.h"
#endif

namespace {

// A standard stream closed at the start (`>&-`) is opened on /dev/null: else the first file the game
// opens takes its number, and what is printed goes into that file (a replay being recorded).
void OpenClosedStandardStreams() {
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != stream) {
            ::dup2(null, stream);
            ::close(null);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    platform::SetProgramNames(app_info::ProgramNames());
    std::string error;
    const auto options = ParseAppOptions(argc, argv, error);
    if (!options) {
        Warn(error);
        std::fputs(AppUsage(), stderr);
        return 2;
    }
    if (options->help) {
        std::fputs(AppUsage(), stdout);
        return 0;
    }
    if (const std::string why = CheckPathOptions(*options); !why.empty()) {
        Warn(why);
        return 2;
    }
    if (options->replayLinkPath) {
        std::string link;
        if (!ReplayLinkOf(*options->replayLinkPath, link, error)) {
            Warn(error);
            return 2;
        }
        std::fputs((link + "\n").c_str(), stdout);
        return 0;
    }
#ifdef STACKFALL_WITH_SDL
    if (options->backend != AppOptions::Backend::Headless) return RunDesktop(*options);
#else
    if (options->backend == AppOptions::Backend::Sdl) {
        std::fprintf(stderr, "stackfall: this build has no desktop backend; running headless\n");
    }
#endif
    return RunHeadless(*options);
}
