#include "app/WebApp.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include "app/AppInfo.h"
#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "app/Warn.h"
#include "platform/ShareSheetBridge.h"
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
    std::unique_ptr<web::WebPainter> painter;
    std::unique_ptr<web::LocalStoragePreferenceStore> preferences;
    std::unique_ptr<web::WebOsServices> os;
    std::unique_ptr<web::WebAudioOutput> audio;
    std::unique_ptr<platform::GameTimeAnsweredAudioOutput> answered;
    web::WebShare share;
    std::unique_ptr<platform::ShareSheetBridge> bridge;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<web::WebLoop> loop;
    GameScriptHost host;
    std::string printed;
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
    gGame->printed = gGame->loop->RunScript(text, gGame->host);
    return gGame->printed.c_str();
}

int StartWebGame(const AppOptions& options) {
    auto game = std::make_unique<WebGame>();
    game->content = LoadGameContent();
    for (const std::string& warning : game->content->warnings) Warn(warning);
    std::string error;
    game->painter = web::WebPainter::Create(game->content->sprites, game->content->Sprite("background"), error);
    if (!game->painter) {
        sf_failed(error.c_str());
        return 1;
    }
    // The atlas is a texture now: the sheet's own copy of the pixels goes.
    std::vector<std::uint8_t>().swap(game->content->sprites.pixels.rgba);

    game->preferences = std::make_unique<web::LocalStoragePreferenceStore>();
    game->os = std::make_unique<web::WebOsServices>(options.systemLanguage, app_info::kApplicationId,
                                                    app_info::kVersion, config::kStoreWebHost);
    game->audio = web::WebAudioOutput::Open();
    if (!game->audio) Warn("the browser has no Web Audio; running silent");
    // "Is a clip still playing" is answered in game time, as a headless run answers it: the browser
    // plays nothing until the player's first touch, click or key, and the test hook's frames run
    // faster than the sound; what the game decides by it follows from its frames alone.
    if (game->audio) game->answered = std::make_unique<platform::GameTimeAnsweredAudioOutput>(*game->audio);
    game->bridge = std::make_unique<platform::ShareSheetBridge>(&game->share);

    platform::EngineServices services;
    services.preferences = &game->preferences->Store();
    services.os = game->os.get();
    services.audio = game->answered.get();  // nullptr: silent, in game time
    services.bridge = game->bridge.get();
    game->session = std::make_unique<GameSession>(services, LiveSeed(options), *game->content,
                                                  options.board.value_or(config::BoardSize{}));
    game->share.ShowNoticesOn(&game->session->GetEngine().Notices());
    if (game->answered) game->answered->FollowClock(game->session->GetEngine().Clock());
    game->loop = std::make_unique<web::WebLoop>(game->session->GetEngine(), *game->painter,
                                               game->preferences->Store(), game->audio.get());
    gGame = game.release();
    gGame->loop->Start();
    return 0;
}
