#include "app/DesktopApp.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <sstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/AppInfo.h"
#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "app/HeadlessApp.h"
#include "app/Preferences.h"
#include "app/ReplayApp.h"
#include "app/Warn.h"
#include "core/GameManager.h"
#include "platform/ShareSheetBridge.h"
#include "platform/TextExcerpt.h"
#include "platform/script/ScriptDriver.h"
#include "platform/sdl/ClipboardShare.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/FramePainter.h"
#include "platform/sdl/GameControllers.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlOsServices.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/Window.h"
#include "scene/GameConfig.h"
#include "scene/GameContent.h"

namespace {

namespace sdl = platform::sdl;

constexpr float kScriptedFrameStep = 1.0f / 30.0f;

// The preference file in the user's data folder (SDL makes the folder).
DefaultPreferencePlace DesktopPreferencePlace() {
    char* folder = SDL_GetPrefPath("Stackfall", "stackfall");
    if (folder == nullptr) return {{}, std::string("no folder for the preferences (") + SDL_GetError() + ")"};
    const std::string path = std::string(folder) + "preferences.db";
    SDL_free(folder);
    return {path, {}};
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

// The painter keeps the atlas as a texture: the sheet's own copy of the pixels goes, and so does
// the heap the drawing of the sprites left behind.
void ReleaseLoadingMemory(GameContent& content) {
    std::vector<std::uint8_t>().swap(content.sprites.pixels.rgba);
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// A replay watched in the window opens no link: what the recorded player opened is noted as opened
// (print state shows it), as a headless run notes it, and no browser starts on the watcher's desktop.
class ReplayOsServices final : public sdl::SdlOsServices {
public:
    using sdl::SdlOsServices::SdlOsServices;
    void OpenUrl(const std::string& url) override { openedUrls_.push_back(url); }
};

int RunScript(std::istream& script, GameSession& session, sdl::DesktopLoop& loop) {
    GameScriptHost host;
    platform::ScriptDriver driver(session.GetEngine(), host, loop, std::cout, std::cerr);
    return driver.Run(script);
}

// The commands of --setup, run once the game has started; play then goes on live, in the record too.
bool RunSetup(const std::string& path, GameSession& session, sdl::DesktopLoop& loop, platform::ReplayRecorder* record) {
    std::ifstream setup(path);
    if (!setup) {
        Warn("cannot open the setup script " + platform::QuotedPath(path));
        return false;
    }
    return RunRecordedScript(setup, session, loop, record, std::cout, std::cerr) == 0;
}

// The replay file, written a line at a time as the game is played (what was played before a
// crash is kept).
class RecordFile {
public:
    explicit RecordFile(const std::string& path) : path_(path), file_(path, std::ios::trunc) {}
    bool IsOpen() const { return file_.is_open(); }
    void Write(const std::string& line) {
        file_ << line;
        file_.flush();
        if (!file_ && !failed_) {
            failed_ = true;
            Warn("cannot write the replay " + platform::QuotedPath(path_) + "; the rest of this game is not recorded");
        }
    }

private:
    std::string path_;
    std::ofstream file_;
    bool failed_ = false;
};

int RunScreenshot(const AppOptions& options, sdl::DesktopLoop& loop) {
    loop.RunFrames(options.frames, kScriptedFrameStep);
    std::string error;
    if (!loop.Screenshot(*options.screenshotPath, error)) {
        Warn(error);
        return 1;
    }
    return 0;
}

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

}  // namespace

int RunDesktop(const AppOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    KeepTheHeapSmall();
    platform::Replay replay;
    config::BoardSize board = options.board.value_or(config::BoardSize{});
    if (options.replayPath) {
        std::string error;
        if (!LoadReplay(*options.replayPath, replay, error) || !ReplayBoard(replay.start, board, error)) {
            Warn(error);
            return 2;
        }
    }
    std::ifstream script;
    if (options.scriptPath) {
        script.open(*options.scriptPath);
        if (!script) {
            Warn("cannot open script " + platform::QuotedPath(*options.scriptPath));
            return 2;
        }
    }
    if (const std::string reason = sdl::MissingDisplayReason(); !reason.empty()) {
        if (options.backend == AppOptions::Backend::Default && options.scriptPath) {
            Warn(reason + "; running the script headless");
            return RunHeadless(options);
        }
        Warn(reason);
        return 1;
    }
    std::string error;
    const std::unique_ptr<platform::PreferenceStore> preferences =
        options.replayPath ? ReplayPreferences(replay.start) : OpenPreferences(options, DesktopPreferencePlace, error);
    if (!preferences) {
        Warn(error);
        return 2;
    }
    std::unique_ptr<RecordFile> record;
    if (options.recordPath) {
        record = std::make_unique<RecordFile>(*options.recordPath);
        if (!record->IsOpen()) {
            Warn("cannot write the replay " + platform::QuotedPath(*options.recordPath));
            return 2;
        }
    }

    // The art is drawn on another core while SDL opens the window.
    std::future<std::unique_ptr<GameContent>> loading =
        std::async(std::launch::async, [] { return LoadGameContent(SpritePixels::Drawn); });
    const std::unique_ptr<sdl::SdlVideo> video = sdl::SdlVideo::Init(error);
    if (!video) {
        Warn(error + " (set DISPLAY, or run under xvfb-run, or use --headless)");
        return 1;
    }
    const std::unique_ptr<sdl::Window> window = sdl::Window::Open(sdl::WindowSettings{}, error);
    if (!window) {
        Warn(error);
        return 1;
    }
    // A renderer named in SDL_RENDER_DRIVER that SDL does not offer here is passed over silently by
    // SDL, which then takes its default: said, so that nobody trusts a picture to come from it.
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked != nullptr && *asked != '\0') {
        const std::string given = window->RendererName();
        if (SDL_strcasecmp(asked, given.c_str()) != 0) {
            Warn("SDL_RENDER_DRIVER " + platform::QuotedExcerpt(asked) + " is not offered here; drawing with " +
                 given);
        }
    }

    // Everything that does not need the art, while it is being drawn.
    std::unique_ptr<sdl::TextCache> texts = MakeTexts(*window);
    const bool scripted = options.scriptPath || options.screenshotPath || options.replayPath;
    // A scripted run answers as a headless one does, whatever the machine's language; a replay as
    // the recorded game was answered.
    const std::optional<std::string> language =
        options.replayPath ? std::optional<std::string>(replay.start.systemLanguage)
        : scripted         ? std::optional<std::string>(options.systemLanguage.value_or("English"))
                           : options.systemLanguage;
    const std::unique_ptr<sdl::SdlOsServices> osServices =
        options.replayPath
            ? std::make_unique<ReplayOsServices>(language, app_info::kApplicationId, app_info::kVersion,
                                                 config::kStoreWebHost)
            : std::make_unique<sdl::SdlOsServices>(language, app_info::kApplicationId, app_info::kVersion,
                                                   config::kStoreWebHost);
    sdl::SdlOsServices& os = *osServices;
    // Scripted frames run faster than real time: their clips "play" in game time, silently.
    std::unique_ptr<sdl::SdlAudioOutput> audio;
    // Only live play takes input: then game controllers too, plugged in now or later.
    std::unique_ptr<sdl::ControllerSubsystem> controllers;
    if (!scripted) {
        audio = sdl::SdlAudioOutput::Open(error);
        if (!audio) Warn("no audio device (" + error + "); running silent");
        controllers = sdl::ControllerSubsystem::Init(error);
        if (!controllers) Warn(error + "; play with the keyboard");
    }

    const std::unique_ptr<GameContent> content = loading.get();
    for (const std::string& warning : content->warnings) Warn(warning);
    const std::unique_ptr<sdl::FramePainter> painter =
        sdl::FramePainter::Create(window->Renderer(), content->sprites, content->Sprite("background"),
                                  std::move(texts), error);
    if (!painter) {
        Warn(error);
        return 1;
    }
    ReleaseLoadingMemory(*content);

    // Sharing puts the link on the clipboard, with a notice over the game; in a replay, nowhere.
    sdl::ClipboardShare clipboard;
    platform::ShareSheetBridge bridge(options.replayPath ? nullptr : &clipboard);
    // A recorded game judges "is a clip still playing" in game time, as its replay will.
    std::unique_ptr<platform::GameTimeAnsweredAudioOutput> recordedAudio;
    if (record && audio) recordedAudio = std::make_unique<platform::GameTimeAnsweredAudioOutput>(*audio);

    platform::EngineServices services;
    services.preferences = preferences.get();
    services.os = &os;
    services.audio = recordedAudio ? static_cast<platform::AudioOutput*>(recordedAudio.get())
                                   : audio.get();  // nullptr: silent, in game time
    services.bridge = &bridge;
    const std::uint64_t seed = options.replayPath ? replay.start.seed
                               : scripted         ? ScriptSeed(options)
                                                  : LiveSeed(options);
    const platform::ReplayStart replayStart = MakeReplayStart(seed, os.SystemLanguage(), *preferences, board);
    GameSession session(services, seed, *content, board);
    clipboard.ShowNoticesOn(&session.GetEngine().Notices());
    if (recordedAudio) recordedAudio->FollowClock(session.GetEngine().Clock());

    sdl::DesktopLoop loop(*window, *painter, session.GetEngine(), &os,
                          scripted ? sdl::DesktopLoop::Mode::Scripted : sdl::DesktopLoop::Mode::Live);
    loop.ReportFirstFrameSince(start);
    if (options.scriptPath) return RunScript(script, session, loop);
    if (options.replayPath) {
        loop.PaceFrames(true);  // at the recorded game's own pace, to be watched
        return PlayReplay(replay, session, loop);
    }
    GameScriptHost host;
    std::unique_ptr<platform::ReplayRecorder> recorder;
    if (record) {
        recorder = std::make_unique<platform::ReplayRecorder>(
            session.GetEngine(), host, replayStart, [&record](const std::string& line) { record->Write(line); });
    }
    if (options.setupPath && !RunSetup(*options.setupPath, session, loop, recorder.get())) return 2;
    if (options.screenshotPath) return RunScreenshot(options, loop);
    loop.Run();
    if (recorder) recorder->End();
    return 0;
}
