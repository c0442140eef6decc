#pragma once
// What the game asks of the operating system, answered through SDL.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OsServices.h"

namespace platform::sdl {

// The English name of a language given by its ISO 639-1 code ("de" -> "German"); empty when unknown.
std::string LanguageName(std::string_view code);
// The first of the user's preferred languages (SDL_GetPreferredLocales) that has a name; empty when none.
std::string PreferredSystemLanguage();

class SdlOsServices : public OsServices {
public:
    // `languageOverride` (from --system-language) replaces what the system reports.
    SdlOsServices(std::optional<std::string> languageOverride, std::string applicationId, std::string version);

    std::string SystemLanguage() const override;
    std::string ApplicationId() const override { return applicationId_; }
    std::string ApplicationVersion() const override { return version_; }
    void OpenUrl(const std::string& url) override;
    const std::vector<std::string>& OpenedUrls() const override { return openedUrls_; }
    void Quit() override { quitRequested_ = true; }

    bool QuitRequested() const override { return quitRequested_; }

private:
    std::optional<std::string> languageOverride_;
    std::string applicationId_;
    std::string version_;
    std::vector<std::string> openedUrls_;
    bool quitRequested_ = false;
};

}  // namespace platform::sdl
