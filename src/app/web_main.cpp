// The browser build's entry: the options of the page's address (given as arguments by the module's
// start), then the game, which goes on running on the page's animation frames after main returns.
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "app/WebApp.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<AppOptions> options = ParseAppOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "stackfall: %s; the page's options are passed over\n", error.c_str());
        options = AppOptions{};
    }
    return StartWebGame(*options);
}
