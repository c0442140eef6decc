/*
 * Seeds the preference store key by key when the component awakes. A key is written only if it is
 * absent, so settings and results from earlier runs survive, and a key added to the list later is
 * filled in for existing players too.
 */
#include "flow/KeyLoader.h"

#include <array>

#include "platform/Engine.h"

namespace {

struct LanguageCode {
    std::string_view systemLanguage;
    std::string_view code;
};

// The system languages the game speaks; every other one, and none, is English.
constexpr std::array<LanguageCode, 8> kLanguageCodes = {{
    {"French", "FR"},
    {"German", "DE"},
    {"Italian", "IT"},
    {"Portuguese", "PT"},
    {"Russian", "RU"},
    {"Spanish", "ES"},
    {"Turkish", "TR"},
    {"Ukrainian", "UA"},
}};
constexpr std::string_view kEnglish = "EN";

}  // namespace

// The match is exact, case included: "German" gives "DE", while "german" or an empty name runs
// through the table and gives "EN".
std::string KeyLoader::LanguageCodeFor(std::string_view systemLanguage) {
    for (const LanguageCode& entry : kLanguageCodes) {
        if (entry.systemLanguage == systemLanguage) return std::string(entry.code);
    }
    return std::string(kEnglish);
}

void KeyLoader::Awake() {
    platform::PreferenceStore& store = GetEngine().Preferences();
    const auto setDefault = [&store](std::string_view key, int value) {
        if (!store.HasKey(key)) store.SetInt(key, value);
    };
    // Tested apart from the numbers because it is a string and its default has to be asked from
    // the system.
    if (!store.HasKey("language")) SetLanguage();
    setDefault("control", 0);
    setDefault("isGameProcess", 0);
    setDefault("isMusic", 1);
    setDefault("isSound", 1);
    setDefault("bestResult", 0);
}

void KeyLoader::SetLanguage() {
    GetEngine().Preferences().SetString("language", LanguageCodeFor(GetEngine().Os().SystemLanguage()));
}
