#include "app/DesktopApp.h"

#include <SDL.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppInfo.h"
#include "app/HeadlessApp.h"
#include "app/PathOptions.h"
#include "app/Preferences.h"
#include "app/ReplayApp.h"
#include "app/RunInput.h"
#include "app/SessionWiring.h"
#include "app/Warn.h"
#include "platform/services/TextExcerpt.h"
#include "platform/sdl/ClipboardShare.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/FramePainter.h"
#include "platform/sdl/GameControllers.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlOsServices.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Window.h"
#include "scene/GameConfig.h"
#include "scene/GameContent.h"

namespace {

namespace sdl = platform::sdl;

constexpr float kScriptedFrameStep = 1.0f / 30.0f;

// The user's home folder: HOME, else the account's (HOME unset, as under some service managers).
const char* HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const struct passwd* account = ::getpwuid(::getuid());
    return account != nullptr ? account->pw_dir : nullptr;
}

// The preference file in the user's data folder, Stackfall/stackfall/ in it, made as it is needed
// (each new folder for the user alone). The folder is found here rather than by SDL, which takes an
// empty or relative XDG_DATA_HOME as it stands (an empty one is the root of the file system).
DefaultPreferencePlace DesktopPreferencePlace() {
    const std::string data = UserDataFolder(std::getenv("XDG_DATA_HOME"), HomeFolder());
    if (data.empty()) return {{}, "no folder for the preferences (neither XDG_DATA_HOME nor HOME is a full path)"};
    const std::string folder = data + (data.back() == '/' ? "" : "/") + "Stackfall/stackfall";
    std::size_t end = 0;
    do {  // each folder of the path in turn, as far as it is not there
        end = folder.find('/', end + 1);
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return {{}, "no folder for the preferences (cannot make " + platform::QuotedPath(part) + ": " +
                            std::strerror(errno) + ")"};
        }
    } while (end != std::string::npos);
    return {folder + "/preferences.db", {}};
}

std::unique_ptr<sdl::TextCache> MakeTexts(const sdl::Window& window) {
    std::string note;
    const std::optional<sdl::FontFiles> fonts = sdl::FindFontFiles(&note);
    if (fonts && !note.empty()) Warn(note + "; the texts are drawn in " + fonts->regular);
    if (fonts) return std::make_unique<sdl::TextCache>(window.Renderer(), *fonts);
    if (!note.empty()) Warn(note);
    Warn("no font found (install fonts-dejavu-core or set STACKFALL_FONT); texts are not drawn");
    return nullptr;
}

// The heap the start-up left behind (the sounds' synthesis, the sheets drawn) goes back.
void ReleaseLoadingMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// A replay watched in the window opens no link: what the recorded player opened is noted as opened
// (print state shows it), as a headless run notes it, and no browser starts on the watcher's desktop.
// A game recorded where the system vibrates (a phone's browser) is watched as it was played: the
// switch shows and the patterns are noted, and nothing vibrates.
class ReplayOsServices final : public sdl::SdlOsServices {
public:
    ReplayOsServices(bool vibrated, const std::optional<std::string>& language)
        : sdl::SdlOsServices(language, app_info::kApplicationId, app_info::kVersion, config::kStoreWebHost),
          vibrated_(vibrated) {}
    void OpenUrl(const std::string& url) override { openedUrls_.push_back(url); }
    bool CanVibrate() const override { return vibrated_; }

private:
    bool vibrated_;
};

// The commands of --setup, run once the game has started; play then goes on live, in the record too.
bool RunSetup(const std::string& path, WiredSession& session, sdl::DesktopLoop& loop) {
    std::ifstream setup(path);
    if (!setup) {
        Warn("cannot open the setup script " + platform::QuotedPath(path));
        return false;
    }
    return RunRecordedScript(setup, session.Session(), loop, session.Recorder(), std::cout, std::cerr) == 0;
}

// The replay file, written a line at a time as the game is played (what was played before a
// crash is kept). Made new: a file of that name (whatever it is, a link too) is never written over.
// A run that ends before anything is recorded (no window to be had) takes its empty file away again,
// so that the same command works once the fault is mended.
class RecordFile {
public:
    explicit RecordFile(const std::string& path)
        : path_(path), file_(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)), openError_(errno) {}
    ~RecordFile() {
        if (file_ < 0) return;
        struct stat made;
        struct stat named;
        if (!wrote_ && ::fstat(file_, &made) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
            made.st_dev == named.st_dev && made.st_ino == named.st_ino && named.st_size == 0) {
            ::unlink(path_.c_str());
        }
        ::close(file_);
    }
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    // Empty when the file is open; else why not.
    std::string Problem() const {
        if (file_ >= 0) return {};
        if (openError_ == EEXIST) return kReplayFileThere;
        return std::strerror(openError_);
    }
    void Write(const std::string& line) {
        wrote_ = true;
        std::size_t written = 0;
        while (!failed_ && written < line.size()) {
            const ssize_t wrote = ::write(file_, line.data() + written, line.size() - written);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) {
                failed_ = true;
                Warn("cannot write the replay " + platform::QuotedPath(path_) + " (" + std::strerror(errno) +
                     "); the rest of this game is not recorded");
                break;
            }
            written += static_cast<std::size_t>(wrote);
        }
    }

private:
    std::string path_;
    int file_;
    int openError_;
    bool wrote_ = false;
    bool failed_ = false;
};

// Before any thread starts: blocks from 128 KiB up (the art's canvases, the atlas, the renderer's
// surfaces) are mapped and given back to the system as each is freed, and every thread allocates from
// the one arena. Otherwise glibc raises that limit as big blocks are freed, and the art drawn on other
// threads leaves its canvases resident in arenas of their own (about 5 MB) for the rest of the run.
void KeepTheHeapSmall() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 1);
#endif
}

// The preference store and the replay being recorded: opened before anything else (a fault in
// either ends the run before a window opens).
struct DesktopStore {
    std::unique_ptr<platform::PreferenceStore> preferences;
    std::unique_ptr<RecordFile> record;
};

bool OpenStore(const AppOptions& options, const RunInput& input, DesktopStore& store) {
    std::string error;
    std::string storePath = options.prefsPath.value_or("");
    const auto defaultPlace = [&storePath] {
        DefaultPreferencePlace place = DesktopPreferencePlace();
        storePath = place.path;
        return place;
    };
    store.preferences = OpenRunPreferences(options, input, defaultPlace, error);
    if (!store.preferences) {
        Warn(error);
        return false;
    }
    if (const std::string why = CheckWrittenFilesApart(options, storePath); !why.empty()) {
        Warn(why);
        return false;
    }
    if (options.recordPath) {
        store.record = std::make_unique<RecordFile>(*options.recordPath);
        if (const std::string why = store.record->Problem(); !why.empty()) {
            Warn("cannot write the replay " + platform::QuotedPath(*options.recordPath) + ": " + why);
            return false;
        }
    }
    return true;
}

// SDL's video, the window and its renderer, and the texts' fonts (which need no art).
struct DesktopWindow {
    std::unique_ptr<sdl::SdlVideo> video;
    std::unique_ptr<sdl::Window> window;
    std::unique_ptr<sdl::TextCache> texts;  // until the painter takes them
};

bool OpenWindow(DesktopWindow& opened) {
    std::string error;
    opened.video = sdl::SdlVideo::Init(error);
    if (!opened.video) {
        Warn(error + " (set DISPLAY, or run under xvfb-run, or use --headless)");
        return false;
    }
    opened.window = sdl::Window::Open(sdl::WindowSettings{}, error);
    if (!opened.window) {
        Warn(error);
        return false;
    }
    const sdl::Window& window = *opened.window;
    if (!window.SoftwareChoiceNote().empty()) Warn(window.SoftwareChoiceNote());
    // A renderer named in SDL_RENDER_DRIVER that SDL does not offer here is passed over silently by
    // SDL, which then takes its default: said, so that nobody trusts a picture to come from it.
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked != nullptr && *asked != '\0') {
        const std::string given = window.RendererName();
        if (SDL_strcasecmp(asked, given.c_str()) != 0) {
            Warn("SDL_RENDER_DRIVER " + platform::QuotedExcerpt(asked) + " is not offered here; drawing with " +
                 given);
        }
    }
    opened.texts = MakeTexts(window);
    return true;
}

// The content, and the art in sheets (each made a texture by the painter when a frame first shows
// one of its sprites, and not drawn before): those of the main menu's first frame drawn ahead, on
// the loading threads while SDL opens the window.
struct LoadedContent {
    std::unique_ptr<GameContent> content;
    std::unique_ptr<platform::SpriteSheets> sheets;
};

// What the main menu shows first: the background (whose edge is the bars' colour), the panels and
// buttons, the title's blocks and the house banner. Only a matter of time: a frame draws whatever
// sheet it needs that is not drawn.
constexpr const char* kFirstShown[] = {"background", "house_banner", "button", "block_0"};

LoadedContent LoadContent() {
    LoadedContent loaded;
    loaded.content = LoadGameContent(SpritePixels::LayoutOnly);
    loaded.sheets = std::make_unique<platform::SpriteSheets>(ArtSheets(loaded.content->sprites));
    std::vector<std::size_t> ahead;
    for (const char* name : kFirstShown) {
        if (const platform::SpriteSheets::Place* place = loaded.sheets->Find(loaded.content->Sprite(name))) {
            ahead.push_back(place->sheet);
        }
    }
    loaded.sheets->DrawSideBySide(ahead);
    return loaded;
}

// The painter of the window, from the art; nullptr after saying why.
std::unique_ptr<sdl::FramePainter> MakePainter(DesktopWindow& opened, LoadedContent& loaded) {
    const GameContent& content = *loaded.content;
    for (const std::string& warning : content.warnings) Warn(warning);
    std::string error;
    std::unique_ptr<sdl::FramePainter> painter =
        sdl::FramePainter::Create(opened.window->Renderer(), std::move(*loaded.sheets), content.Sprite("background"),
                                  std::move(opened.texts), error);
    loaded.sheets.reset();
    if (!painter) {
        Warn(error);
        return nullptr;
    }
    ReleaseLoadingMemory();
    return painter;
}

// What the desktop answers and plays: the system (a replay's links noted, not opened), sound and
// game controllers for live play only, sharing by the clipboard.
struct DesktopServices {
    std::unique_ptr<sdl::SdlOsServices> os;
    // Scripted frames run faster than real time: their clips "play" in game time, silently.
    std::unique_ptr<sdl::SdlAudioOutput> audio;
    // Only live play takes input: then game controllers too, plugged in now or later.
    std::unique_ptr<sdl::ControllerSubsystem> controllers;
    // Sharing puts the link on the clipboard, with a notice over the game; in a replay, nowhere.
    sdl::ClipboardShare clipboard;
};

void OpenServices(const AppOptions& options, const RunAnswers& answers, bool scripted, DesktopServices& services) {
    const std::optional<std::string>& language = answers.systemLanguage;
    services.os = options.replayPath
                      ? std::make_unique<ReplayOsServices>(answers.vibration, language)
                      : std::make_unique<sdl::SdlOsServices>(language, app_info::kApplicationId, app_info::kVersion,
                                                             config::kStoreWebHost);
    if (scripted) return;
    std::string error;
    services.audio = sdl::SdlAudioOutput::Open(error);
    if (!services.audio) Warn("no audio device (" + error + "); running silent");
    services.controllers = sdl::ControllerSubsystem::Init(error);
    if (!services.controllers) Warn(error + "; play with the keyboard");
}

int RunScreenshot(const AppOptions& options, sdl::DesktopLoop& loop) {
    loop.RunFrames(options.frames, kScriptedFrameStep);
    std::string error;
    if (!loop.Screenshot(*options.screenshotPath, error)) {
        Warn(error);
        return 1;
    }
    return 0;
}

// Live play (after the --setup commands, into the --record file), or its one screenshot.
int RunLive(const AppOptions& options, DesktopStore& store, WiredSession& session, sdl::DesktopLoop& loop) {
    if (store.record) {
        RecordFile& record = *store.record;
        session.Record([&record](const std::string& line) { record.Write(line); });
    }
    // Asked to end already (a signal while it started): no setup is waited for (one read from a pipe
    // could wait for ever); the game ends at once, with its closing save.
    if (options.setupPath && !loop.QuitRequested() && !RunSetup(*options.setupPath, session, loop)) return 2;
    if (options.screenshotPath) return RunScreenshot(options, loop);
    loop.Run();
    store.preferences->Flush();  // the closing save, before anything is taken down
    if (session.Recorder() != nullptr) session.Recorder()->End();
    return 0;
}

}  // namespace

int RunDesktop(const AppOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    KeepTheHeapSmall();
    RunInput input;
    if (!OpenRunInput(options, input)) return 2;
    if (const std::string reason = sdl::MissingDisplayReason(); !reason.empty()) {
        if (options.backend == AppOptions::Backend::Default && options.scriptPath) {
            Warn(reason + "; running the script headless");
            return RunHeadless(options);
        }
        Warn(reason);
        return 1;
    }
    // From here the game ends by its closing save, whatever asks it to end.
    sdl::CatchQuitSignals();
    DesktopStore store;
    if (!OpenStore(options, input, store)) return 2;

    // The content is made, and the first frame's art drawn, on other cores while SDL opens the window,
    // and everything that does not need the art is made meanwhile.
    std::future<LoadedContent> loading = std::async(std::launch::async, LoadContent);
    DesktopWindow window;
    if (!OpenWindow(window)) return 1;
    const bool scripted = options.scriptPath || options.screenshotPath || options.replayPath;
    const RunAnswers answers = AnswersFor(options, input.ReplayStartOrNull(), scripted);
    DesktopServices services;
    OpenServices(options, answers, scripted, services);
    LoadedContent loaded = loading.get();
    const std::unique_ptr<sdl::FramePainter> painter = MakePainter(window, loaded);
    if (!painter) return 1;
    const std::unique_ptr<GameContent> content = std::move(loaded.content);

    const bool recorded = store.record != nullptr;
    WiredSession session(*content, SessionSetup{.preferences = *store.preferences,
                                                .os = *services.os,
                                                .audio = services.audio.get(),
                                                .audioAnsweredInGameTime = recorded,  // as its replay will
                                                .share = options.replayPath ? nullptr : &services.clipboard,
                                                .seed = answers.seed,
                                                .board = input.board,
                                                .recordable = recorded,
                                                .sharesGames = recorded || input.replayed,
                                                .linkAddress = config::kWatchPageUrl});
    sdl::DesktopLoop loop(*window.window, *painter, session.GetEngine(), services.os.get(),
                          scripted ? sdl::DesktopLoop::Mode::Scripted : sdl::DesktopLoop::Mode::Live);
    loop.ReportFirstFrameSince(start);
    if (options.replayPath) loop.PaceFrames(true);  // at the recorded game's own pace, to be watched
    if (options.scriptPath || options.replayPath) return RunScripted(input, session, loop);
    return RunLive(options, store, session, loop);
}
