#include "app/HeadlessApp.h"

#include <fstream>
#include <iostream>

#include "app/GameScriptHost.h"
#include "app/GameSession.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/script/ScriptDriver.h"
#include "app/AppServices.h"

int RunHeadless(const AppOptions& options) {
    std::ifstream file;
    if (options.scriptPath) {
        file.open(*options.scriptPath);
        if (!file) {
            std::cerr << "stackfall: cannot open script '" << *options.scriptPath << "'\n";
            return 2;
        }
    }
    AppServices services(options, AppServices::Audio::Silent);
    const auto content = LoadGameContent();
    GameSession session(services.Services(), ScriptSeed(options), *content);
    GameScriptHost host;
    platform::HeadlessRunner runner(session.GetEngine());
    platform::ScriptDriver driver(session.GetEngine(), host, runner, std::cout, std::cerr);
    return driver.Run(options.scriptPath ? static_cast<std::istream&>(file) : std::cin);
}
