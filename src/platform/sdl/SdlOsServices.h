#pragma once
// What the game asks of the operating system, answered through SDL. Links open in the system's
// opener (xdg-open, found on PATH and started with the link as its one argument, no shell); a
// store link opens the store's web page instead where no program takes "market:" links. A link
// that nothing could open is reported (TakeUnopenedUrls): at once when there is no xdg-open on
// PATH, or once xdg-open ends with a failure (it found no browser). SDL_OpenURL is not used: it
// answers success whether or not an opener exists.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/OsServices.h"

namespace platform::sdl {

// The English name of a language given by its ISO 639-1 code ("de" -> "German"); empty when unknown.
std::string LanguageName(std::string_view code);
// The first of the user's preferred languages (SDL_GetPreferredLocales) that has a name; empty when none.
std::string PreferredSystemLanguage();

// Whether a program is set to open links of a scheme ("market").
using SchemeHandlerLookup = std::function<bool(std::string_view scheme)>;
// Asks xdg-mime (of xdg-utils, as xdg-open is) for the default program of x-scheme-handler/SCHEME,
// started directly with fixed arguments and no shell. False when it names none, fails, is missing,
// takes more than two seconds, or the scheme is not one of letters, digits, '+', '-' and '.'.
// xdg-mime rather than our own reading of the mimeapps.list files: it knows every place those
// lists and the desktops' own defaults can be, the same way xdg-open, which opens the link, does.
bool XdgSchemeHandlerExists(std::string_view scheme);
// The link the desktop opens for the game's `url`: a store link "market://details?id=ID" becomes
// the store's web page "https://" + `storeWebHost` + "/store/apps/details?id=" + ID when no
// program takes "market:" links (and a host is given); any other link is opened as it is.
std::string DesktopUrl(const std::string& url, std::string_view storeWebHost, const SchemeHandlerLookup& hasHandler);
// The path of the program `name` on PATH (the first executable file of that name), or empty.
std::string FindOnPath(std::string_view name);
// Starts xdg-open (found on PATH) with `url` as its one argument, no shell, its input and output
// on /dev/null; its process id, or -1 when there is no xdg-open or it cannot be started.
pid_t StartXdgOpen(const std::string& url);

class SdlOsServices : public SystemOsServices {
public:
    // `languageOverride` (from --system-language) replaces what the system reports; store links
    // fall back to pages of `storeWebHost` where `hasHandler` finds no program for them.
    SdlOsServices(std::optional<std::string> languageOverride, std::string applicationId, std::string version,
                  std::string storeWebHost = {}, SchemeHandlerLookup hasHandler = XdgSchemeHandlerExists);

    std::string SystemLanguage() const override;
    // Also the links whose xdg-open has ended with a failure since the last call (each opener is
    // looked at without waiting; one still running has found its browser).
    std::vector<std::string> TakeUnopenedUrls() override;

protected:
    bool Open(const std::string& url) override;

private:
    struct Opening {
        pid_t opener;
        std::string url;
    };
    SchemeHandlerLookup hasHandler_;
    std::vector<Opening> openings_;  // openers started and not yet ended
};

}  // namespace platform::sdl
