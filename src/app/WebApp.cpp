#include "app/WebApp.h"

#include <emscripten.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/AppInfo.h"
#include "app/ReplayApp.h"
#include "app/ReplayPosition.h"
#include "app/SessionWiring.h"
#include "app/Warn.h"
#include "content/SpriteArt.h"
#include "platform/draw/AtlasPieces.h"
#include "platform/script/Replay.h"
#include "platform/script/ReplayLink.h"
#include "platform/script/TextChannels.h"
#include "platform/services/OsServices.h"
#include "platform/web/LocalStoragePreferenceStore.h"
#include "platform/web/WebAudioOutput.h"
#include "platform/web/WebLoop.h"
#include "platform/web/WebOsServices.h"
#include "platform/web/WebPainter.h"
#include "scene/GameConfig.h"
#include "scene/GameContent.h"

namespace {

namespace web = platform::web;

// Everything of the running game: made once, kept for the page's life.
struct WebGame {
    std::unique_ptr<GameContent> content;
    std::unique_ptr<platform::AtlasPieces> art;
    std::unique_ptr<web::WebPainter> painter;
    std::unique_ptr<web::LocalStoragePreferenceStore> preferences;
    std::unique_ptr<web::WebOsServices> os;
    // Watching a game's link: the recorded game's preferences in memory (the page's own store is
    // not opened), its links noted and not opened, and the replay run at its pace.
    std::unique_ptr<platform::MemoryPreferenceStore> watchedPreferences;
    std::unique_ptr<platform::RecordingOsServices> watchedOs;
    platform::Replay watched;
    std::unique_ptr<ReplayWatch> watch;
    bool left = false;
    std::unique_ptr<web::WebAudioOutput> audio;
    web::WebShare share;
    std::unique_ptr<WiredSession> session;
    std::unique_ptr<web::WebLoop> loop;
    std::string printed;
    // With ?record: the game's replay, handed to the page when it asks for it.
    bool recordAsked = false;
    std::string replay;
};

WebGame* gGame = nullptr;

// The game cannot start: the page is told (its own message takes over) and the console says why.
EM_JS(void, sf_failed, (const char* reason), {
    console.error("stackfall: " + UTF8ToString(reason));
    if (document.body) document.body.dataset["stackfall"] = "failed";
});

// The page's game link (its fragment, from "#watch=", or kRefusedMark for one found unwatchable),
// or empty; a link pasted into the address of the open page changes only its fragment: the page
// starts again for it.
EM_JS(char*, sf_watch_link, (), {
    window.addEventListener("hashchange", function () {
        if (location.hash.indexOf("#watch=") === 0) location.reload();
    });
    var hash = location.hash;
    if (hash.indexOf("#watch=") !== 0 && hash !== "#watch-refused") return 0;
    var size = lengthBytesUTF8(hash) + 1;
    var at = _malloc(size);
    stringToUTF8(hash, at, size);
    return at;
});
constexpr const char* kRefusedMark = "#watch-refused";

// Where the page is: the address a link of a game played here points at (no query, no fragment).
EM_JS(char*, sf_page_address, (), {
    var address = location.origin + location.pathname;
    var size = lengthBytesUTF8(address) + 1;
    var at = _malloc(size);
    stringToUTF8(address, at, size);
    return at;
});

// The link is done with: its fragment goes from the address (a reload starts the player's own game).
EM_JS(void, sf_forget_link, (), {
    history.replaceState(history.state, "", location.pathname + location.search);
});

// The watcher leaves the watched game: the page starts again as the player's own game (told that
// the link was refused, with `refused`).
EM_JS(void, sf_leave_watching, (int refused), {
    location.replace(location.pathname + location.search + (refused ? "#watch-refused" : ""));
});

std::string TakeText(char* text) {
    if (text == nullptr) return {};
    std::string taken(text);
    std::free(text);
    return taken;
}

// The game of the page's link, read with every rule of a replay; false with `error` set.
bool ReadWatchedGame(const std::string& link, platform::Replay& replay, std::uint64_t& watchFrom,
                     config::BoardSize& board, std::string& error) {
    std::string text;
    if (!platform::DecodeReplayLink(link, text, watchFrom, error)) return false;
    platform::TextSource source(text);
    if (!platform::ReadReplay(source, replay, error, GameReplayRules())) {
        error = "the link's game: " + error;
        return false;
    }
    return ReplayBoard(replay.start, board, error);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* sf_script(const char* text) {
    if (gGame == nullptr) return "";
    platform::ReplayRecorder* recorder = gGame->session->Recorder();
    std::function<void(const std::string&)> hearLine;
    if (recorder != nullptr) {
        hearLine = [recorder](const std::string& line) {
            if (const std::string why = recorder->ScriptLineRunning(line); !why.empty()) Warn(why);
        };
    }
    gGame->printed = gGame->loop->RunScript(text, gGame->session->Host(), std::move(hearLine));
    return gGame->printed.c_str();
}

// The replay of the game played since the page opened with ?record (empty without it): the
// recording ends with it, and what the game shows then is its end.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sf_replay() {
    if (gGame == nullptr || !gGame->recordAsked || gGame->session->Recorder() == nullptr) return "";
    gGame->session->Recorder()->End();
    gGame->replay = gGame->session->Recorder()->SoFar();
    return gGame->replay.c_str();
}

int StartWebGame(const AppOptions& options) {
    auto game = std::make_unique<WebGame>();
    // The art is drawn on this one thread: only what the first frame shows is drawn before it (the
    // painter draws each piece when a frame first shows one of its sprites), the rest in the frames
    // after it.
    game->content = LoadGameContent(SpritePixels::Blank);
    for (const std::string& warning : game->content->warnings) Warn(warning);
    platform::SpriteAtlas& atlas = game->content->sprites;
    std::vector<std::vector<platform::SpriteId>> pieces(content::SpriteArtTaskCount());
    for (std::size_t task = 0; task < pieces.size(); ++task) {
        for (const std::string& name : content::SpriteArtTaskSprites(task)) pieces[task].push_back(atlas.Find(name));
    }
    game->art = std::make_unique<platform::AtlasPieces>(atlas, std::move(pieces), content::DrawSpriteArtTask);
    const platform::SpriteId background = game->content->Sprite("background");
    std::vector<platform::SpriteId> drawn;
    game->art->DrawFor({background}, drawn);  // the bars beside the canvas take its colour
    std::string error;
    game->painter = web::WebPainter::Create(atlas, background, error);
    if (!game->painter) {
        sf_failed(error.c_str());
        return 1;
    }
    game->painter->DrawPiecesOf(game->art.get());

    // A game's link in the page's address: that game is watched, else the player's own is played.
    const std::string link = TakeText(sf_watch_link());
    std::uint64_t watchFrom = 0;
    config::BoardSize board = options.board.value_or(config::BoardSize{});
    bool refused = false;
    if (!link.empty()) {
        if (link == kRefusedMark) {
            refused = true;
        } else if (link.compare(0, platform::kWatchFragment.size(), platform::kWatchFragment) != 0 ||
                   !ReadWatchedGame(link, game->watched, watchFrom, board, error)) {
            Warn(error);
            refused = true;
            board = options.board.value_or(config::BoardSize{});
        }
        sf_forget_link();
    }
    const bool watching = !link.empty() && !refused;

    game->audio = web::WebAudioOutput::Open();
    if (!game->audio) Warn("the browser has no Web Audio; running silent");
    platform::PreferenceStore* store = nullptr;
    platform::OsServices* os = nullptr;
    std::uint64_t seed = 0;
    if (watching) {
        game->watchedPreferences = ReplayPreferences(game->watched.start);
        game->watchedOs = std::make_unique<platform::RecordingOsServices>();
        game->watchedOs->systemLanguage = game->watched.start.systemLanguage;
        game->watchedOs->applicationId = app_info::kApplicationId;
        game->watchedOs->applicationVersion = app_info::kVersion;
        game->watchedOs->canVibrate = game->watched.start.vibration;  // as played; the watcher's phone stays still
        store = game->watchedPreferences.get();
        os = game->watchedOs.get();
        seed = game->watched.start.seed;
    } else {
        const RunAnswers answers = AnswersFor(options, nullptr, false);
        game->preferences = std::make_unique<web::LocalStoragePreferenceStore>();
        game->os = std::make_unique<web::WebOsServices>(answers.systemLanguage, app_info::kApplicationId,
                                                        app_info::kVersion, config::kStoreWebHost);
        store = &game->preferences->Store();
        os = game->os.get();
        seed = answers.seed;
    }
    // "Is a clip still playing" is answered in game time, as a headless run answers it: the browser
    // plays nothing until the player's first touch, click or key, and the test hook's frames run
    // faster than the sound; what the game decides by it follows from its frames alone. The game is
    // recorded from the start, so that its link can be shared at its end (?record also hands the
    // recording to the page); a watched game is not recorded.
    game->session = std::make_unique<WiredSession>(
        *game->content, SessionSetup{.preferences = *store,
                                     .os = *os,
                                     .audio = game->audio.get(),
                                     .audioAnsweredInGameTime = true,
                                     .share = watching ? nullptr : &game->share,
                                     .seed = seed,
                                     .board = board,
                                     .recordable = !watching,
                                     .sharesGames = true,
                                     .linkAddress = TakeText(sf_page_address())});
    game->loop = std::make_unique<web::WebLoop>(game->session->GetEngine(), *game->painter, *store, game->audio.get());
    if (!watching) {
        game->recordAsked = options.recordPath.has_value();
        game->session->Record({});
    }
    if (refused) game->session->GetEngine().Notices().TellNext(platform::SystemNotice::LinkRefused);
    if (watching) {
        WebGame* kept = game.get();
        kept->watch = std::make_unique<ReplayWatch>(kept->watched, watchFrom, kept->session->Session(),
                                                    kept->session->Host(), *kept->loop);
        kept->loop->Watch(
            [kept](double seconds) {
                if (!kept->watch->RunUntil(seconds) && !kept->watch->Problem().empty() && !kept->left) {
                    Warn(kept->watch->Problem());
                    kept->left = true;
                    sf_leave_watching(1);
                }
            },
            [] { sf_leave_watching(0); });
    }
    gGame = game.release();
    gGame->loop->Start();
    return 0;
}
