#include "platform/sdl/SdlOsServices.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <utility>

namespace platform::sdl {

namespace {
struct NamedLanguage {
    std::string_view code;
    std::string_view name;
};

// The nine languages of the game first, then a few common others.
constexpr std::array<NamedLanguage, 24> kLanguages = {{
    {"en", "English"},    {"de", "German"},     {"fr", "French"},    {"it", "Italian"},  {"pt", "Portuguese"},
    {"ru", "Russian"},    {"es", "Spanish"},    {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"be", "Belarusian"},
    {"nl", "Dutch"},      {"pl", "Polish"},     {"cs", "Czech"},     {"sk", "Slovak"},    {"sv", "Swedish"},
    {"da", "Danish"},     {"fi", "Finnish"},    {"no", "Norwegian"}, {"el", "Greek"},     {"hu", "Hungarian"},
    {"ro", "Romanian"},   {"ja", "Japanese"},   {"zh", "Chinese"},   {"ko", "Korean"},
}};
}  // namespace

std::string LanguageName(std::string_view code) {
    for (const NamedLanguage& language : kLanguages) {
        if (language.code == code) return std::string(language.name);
    }
    return {};
}

std::string PreferredSystemLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return {};
    std::string found;
    for (const SDL_Locale* locale = locales; locale->language != nullptr && found.empty(); ++locale) {
        found = LanguageName(locale->language);
    }
    SDL_free(locales);
    return found;
}

SdlOsServices::SdlOsServices(std::optional<std::string> languageOverride, std::string applicationId,
                             std::string version)
    : languageOverride_(std::move(languageOverride)),
      applicationId_(std::move(applicationId)),
      version_(std::move(version)) {}

std::string SdlOsServices::SystemLanguage() const {
    return languageOverride_ ? *languageOverride_ : PreferredSystemLanguage();
}

void SdlOsServices::OpenUrl(const std::string& url) {
    openedUrls_.push_back(url);
    if (SDL_OpenURL(url.c_str()) != 0) std::fprintf(stderr, "stackfall: cannot open %s: %s\n", url.c_str(), SDL_GetError());
}

}  // namespace platform::sdl
