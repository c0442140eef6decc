#include "app/HeadlessApp.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "app/AppServices.h"
#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "app/Preferences.h"
#include "app/ReplayApp.h"
#include "app/Warn.h"
#include "platform/script/HeadlessRunner.h"
#include "platform/services/TextExcerpt.h"
#include "platform/script/ScriptDriver.h"

namespace {

int RunReplay(const AppOptions& options) {
    platform::Replay replay;
    std::string error;
    if (!LoadReplay(*options.replayPath, replay, error)) {
        Warn(error);
        return 2;
    }
    config::BoardSize board;
    if (!ReplayBoard(replay.start, board, error)) {
        Warn(error);
        return 2;
    }
    AppOptions recorded = options;
    recorded.systemLanguage = replay.start.systemLanguage;
    AppServices services(recorded, ReplayPreferences(replay.start), AppServices::Audio::Silent);
    const auto content = LoadGameContent(SpritePixels::LayoutOnly);  // no picture is shown
    for (const std::string& warning : content->warnings) Warn(warning);
    GameSession session(services.Services(), replay.start.seed, *content, board);
    platform::HeadlessRunner runner(session.GetEngine());
    return PlayReplay(replay, session, runner);
}

}  // namespace

int RunHeadless(const AppOptions& options) {
    if (options.replayPath) return RunReplay(options);
    std::ifstream file;
    if (options.scriptPath) {
        file.open(*options.scriptPath);
        if (!file) {
            Warn("cannot open script " + platform::QuotedPath(*options.scriptPath));
            return 2;
        }
    }
    std::string error;
    std::unique_ptr<platform::PreferenceStore> preferences = OpenPreferences(options, nullptr, error);
    if (!preferences) {
        Warn(error);
        return 2;
    }
    AppServices services(options, std::move(preferences), AppServices::Audio::Silent);
    const auto content = LoadGameContent(SpritePixels::LayoutOnly);  // no picture is shown
    for (const std::string& warning : content->warnings) Warn(warning);
    GameSession session(services.Services(), ScriptSeed(options), *content, options.board.value_or(config::BoardSize{}));
    GameScriptHost host;
    platform::HeadlessRunner runner(session.GetEngine());
    platform::ScriptDriver driver(session.GetEngine(), host, runner, std::cout, std::cerr);
    return driver.Run(options.scriptPath ? static_cast<std::istream&>(file) : std::cin);
}
