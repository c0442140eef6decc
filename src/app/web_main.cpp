// The browser build's entry: the options of the page's address (given as arguments by the module's
// start), then the game, which goes on running on the page's animation frames after main returns.
#include <string>

#include "app/AppInfo.h"
#include "app/AppOptions.h"
#include "app/Warn.h"
#include "app/WebApp.h"

int main(int argc, char** argv) {
    platform::SetProgramNames(app_info::ProgramNames());
    std::string error;
    std::optional<AppOptions> options = ParseAppOptions(argc, argv, error);
    if (!options) {
        Warn(error + "; the page's options are passed over");
        options = AppOptions{};
    }
    return StartWebGame(*options);
}
