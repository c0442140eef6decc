#include "app/WebApp.h"

#include <emscripten.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/AppInfo.h"
#include "app/SessionWiring.h"
#include "app/Warn.h"
#include "content/SpriteArt.h"
#include "platform/draw/AtlasPieces.h"
#include "platform/script/Replay.h"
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
    std::unique_ptr<web::WebAudioOutput> audio;
    web::WebShare share;
    std::unique_ptr<WiredSession> session;
    std::unique_ptr<web::WebLoop> loop;
    std::string printed;
    // With ?record: the game's replay, kept as text until the page asks for it.
    std::string replay;
};

WebGame* gGame = nullptr;

// The game cannot start: the page is told (its own message takes over) and the console says why.
EM_JS(void, sf_failed, (const char* reason), {
    console.error("stackfall: " + UTF8ToString(reason));
    if (document.body) document.body.dataset["stackfall"] = "failed";
});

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
    if (gGame == nullptr || gGame->session->Recorder() == nullptr) return "";
    gGame->session->Recorder()->End();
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

    const RunAnswers answers = AnswersFor(options, nullptr, false);
    game->preferences = std::make_unique<web::LocalStoragePreferenceStore>();
    game->os = std::make_unique<web::WebOsServices>(answers.systemLanguage, app_info::kApplicationId,
                                                    app_info::kVersion, config::kStoreWebHost);
    game->audio = web::WebAudioOutput::Open();
    if (!game->audio) Warn("the browser has no Web Audio; running silent");
    // "Is a clip still playing" is answered in game time, as a headless run answers it: the browser
    // plays nothing until the player's first touch, click or key, and the test hook's frames run
    // faster than the sound; what the game decides by it follows from its frames alone.
    game->session = std::make_unique<WiredSession>(
        *game->content, SessionSetup{.preferences = game->preferences->Store(),
                                     .os = *game->os,
                                     .audio = game->audio.get(),
                                     .audioAnsweredInGameTime = true,
                                     .share = &game->share,
                                     .seed = answers.seed,
                                     .board = options.board.value_or(config::BoardSize{}),
                                     .recordable = options.recordPath.has_value()});
    game->loop = std::make_unique<web::WebLoop>(game->session->GetEngine(), *game->painter,
                                               game->preferences->Store(), game->audio.get());
    if (options.recordPath) {
        WebGame* kept = game.get();
        game->session->Record([kept](const std::string& line) { kept->replay += line; });
    }
    gGame = game.release();
    gGame->loop->Start();
    return 0;
}
