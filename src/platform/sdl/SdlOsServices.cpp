/*
 * Finds the system's language and opens links on the desktop through the xdg tools. Open picks the
 * address with DesktopUrl, starts xdg-open without waiting for it and notes the process in
 * openings_; TakeUnopenedUrls has to be called later to collect the ended ones and report their
 * failures. XdgSchemeHandlerExists, in contrast, runs xdg-mime and waits for its answer, with a
 * time limit on the reading.
 */
#include "platform/sdl/SdlOsServices.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <utility>

#include "platform/services/Languages.h"
#include "platform/services/Links.h"
#include "platform/services/ProgramNames.h"
#include "platform/services/TextExcerpt.h"

extern char** environ;

namespace platform::sdl {

std::string LanguageName(std::string_view code) { return platform::LanguageName(code); }

std::string PreferredSystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return {};
    std::string found;
    // The list ends with an entry whose language is null. The first language that LanguageName
    // knows wins, and without one the result stays empty.
    for (const SDL_Locale* locale = locales; locale->language != nullptr && found.empty(); ++locale) {
        found = LanguageName(locale->language);
    }
    SDL_free(locales);
    return found;
}

namespace {

constexpr auto kLookupTimeout = std::chrono::seconds(2);

bool IsSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '.';
}

// What a program writes on its standard output until it closes it or the time is up; false when
// the time ran out.
bool ReadAll(int fd, std::string& out, std::chrono::steady_clock::time_point until) {
    char buffer[256];
    for (;;) {
        // Worked out anew each round, so that interruptions or output in small pieces cannot
        // stretch the deadline. Less than a millisecond rounds down to 0 and counts as run out; a
        // negative value must not reach poll, which would then wait without limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // 0 means that the writing ends are closed. A read error also ends the reading as
        // finished, with what came so far.
        if (got <= 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

bool XdgSchemeHandlerExists(std::string_view scheme) {
    // Only characters a scheme may have get into the argument: "market" becomes
    // "x-scheme-handler/market", while an empty name or one with a slash or space starts no
    // process.
    if (scheme.empty() || !std::all_of(scheme.begin(), scheme.end(), IsSchemeChar)) return false;
    std::string type = "x-scheme-handler/";
    type.append(scheme);
    std::array<char*, 5> argv = {const_cast<char*>("xdg-mime"), const_cast<char*>("query"),
                                 const_cast<char*>("default"), type.data(), nullptr};
    int pipeEnds[2];
    // O_CLOEXEC keeps both pipe ends out of started programs; the copy that dup2 makes as the
    // child's standard output does not carry the flag and stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return false;
    }
    std::string answer;
    // The end of the output can be seen only because this process has closed its own writing end
    // above; otherwise each lookup would last until the timeout.
    const bool finished = ReadAll(pipeEnds[0], answer, std::chrono::steady_clock::now() + kLookupTimeout);
    ::close(pipeEnds[0]);
    // Without the kill, the waitpid below could block on a program that hangs.
    if (!finished) ::kill(child, SIGKILL);
    int status = 0;
    // The child is collected after a timeout too, or it would stay behind as a zombie; a signal
    // only repeats the wait.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An answer of nothing but white space, such as a lone newline, names no handler.
    const bool named = answer.find_first_not_of(" \t\r\n") != std::string::npos;
    return finished && WIFEXITED(status) && WEXITSTATUS(status) == 0 && named;
}

std::string DesktopUrl(const std::string& url, std::string_view storeWebHost, const SchemeHandlerLookup& hasHandler) {
    std::string page = StoreWebUrl(url, storeWebHost);
    // The handler is asked for only when the web address differs from `url`, which spares other
    // links the lookup. With an empty hasHandler the web page is taken.
    if (page == url || (hasHandler && hasHandler("market"))) return url;
    return page;
}

std::string FindOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    // A name with a slash is a path already and is not searched for.
    if (path == nullptr || name.empty() || name.find('/') != std::string_view::npos) return {};
    std::string_view folders = path;
    while (true) {
        // Without a further colon find gives npos, which min turns into the length, so the rest is
        // the last folder. For "/usr/bin:/bin" end is 8 in the first round, then 4, the whole
        // rest, and the search stops.
        const std::size_t end = std::min(folders.find(':'), folders.size());
        const std::string_view folder = folders.substr(0, end);
        // An empty entry is the current folder, as for the shell.
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + std::string(name);
        struct stat info {};
        // Folders can pass the X_OK check as well, so a regular file is asked for.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (end == folders.size()) return {};
        folders.remove_prefix(end + 1);
    }
}

// Gives the process id, or -1 when nothing was started. The child is not waited for here, so the
// caller has to collect it with waitpid.
pid_t StartXdgOpen(const std::string& url) {
    std::string program = FindOnPath("xdg-open");
    if (program.empty()) return -1;
    // argv takes pointers to writable characters, hence a copy that lives past the spawn.
    std::string link = url;
    std::array<char*, 3> argv = {const_cast<char*>("xdg-open"), link.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A browser started by the opener writes on its output: never into ours (a script's JSON lines).
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}

SdlOsServices::SdlOsServices(std::optional<std::string> languageOverride, std::string applicationId,
                             std::string version, std::string storeWebHost, SchemeHandlerLookup hasHandler)
    : SystemOsServices(std::move(languageOverride), std::move(applicationId), std::move(version),
                       std::move(storeWebHost), RefusedLinks::NotReported),
      hasHandler_(std::move(hasHandler)) {}

std::string SdlOsServices::SystemLanguage() const {
    // An override that is set wins even when it is empty.
    return languageOverride_ ? *languageOverride_ : PreferredSystemLanguage();
}

bool SdlOsServices::Open(const std::string& url) {
    const std::string opened = DesktopUrl(url, storeWebHost_, hasHandler_);
    const pid_t opener = StartXdgOpen(opened);
    if (opener < 0) {
        WriteMessage("cannot open " + Excerpt(opened, kPathExcerptLength) + ": no xdg-open could be started");
        return false;
    }
    // The address as the caller gave it is kept, not the one opened, so TakeUnopenedUrls reports
    // what was asked for.
    openings_.push_back(Opening{opener, url});
    return true;
}

std::vector<std::string> SdlOsServices::TakeUnopenedUrls() {
    for (auto it = openings_.begin(); it != openings_.end();) {
        int status = 0;
        // WNOHANG makes this return 0 at once while the opener runs, so the caller is not held up.
        const pid_t ended = ::waitpid(it->opener, &status, WNOHANG);
        if (ended == 0 || (ended < 0 && errno == EINTR)) {
            ++it;  // still running: it has found a browser, which runs on
            continue;
        }
        // When waitpid fails, status says nothing about the opener; such an entry is dropped below
        // without a report.
        if (ended == it->opener && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            WriteMessage("no browser could open " + Excerpt(it->url, kPathExcerptLength) + " (xdg-open ended with " +
                         (WIFEXITED(status) ? "status " : "signal ") +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)) + ")");
            unopenedUrls_.push_back(it->url);
        }
        // erase returns the entry after the removed one, which is why the loop header does not
        // advance.
        it = openings_.erase(it);
    }
    // The failures gathered above have to be in unopenedUrls_ before the base class is asked.
    return SystemOsServices::TakeUnopenedUrls();
}

}  // namespace platform::sdl
