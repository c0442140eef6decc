/*
 * Fills in the settings missing from the preference store when the component awakes. Values
 * already there are kept, so the player's choices survive later starts.
 */
#include "flow/KeyLoader.h"

#include <array>

#include "flow/PreferenceKeys.h"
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

// The comparison is exact and case-sensitive: "German" gives "DE", while "german" or an empty name
// finds no entry and gives "EN".
std::string KeyLoader::LanguageCodeFor(std::string_view systemLanguage) {
    for (const LanguageCode& entry : kLanguageCodes) {
        if (entry.systemLanguage == systemLanguage) return std::string(entry.code);
    }
    return std::string(kEnglish);
}

void KeyLoader::Awake() {
    platform::PreferenceStore& store = GetEngine().Preferences();
    const auto setDefault = [&store](std::string_view key, int value) {
        // The test is for the key, not its value, so a stored 0 such as music switched off is not
        // turned back to 1.
        if (!store.HasKey(key)) store.SetInt(key, value);
    };
    if (!store.HasKey(pref::kLanguage)) SetLanguage();
    setDefault(pref::kControl, 0);
    setDefault(pref::kIsGameProcess, 0);
    setDefault(pref::kIsMusic, 1);
    setDefault(pref::kIsSound, 1);
    setDefault(pref::kBestResult, 0);
    // Without vibration on the device the key is not created here.
    if (GetEngine().Os().CanVibrate()) setDefault(pref::kIsVibration, 1);
}

void KeyLoader::SetLanguage() {
    GetEngine().Preferences().SetString(pref::kLanguage, LanguageCodeFor(GetEngine().Os().SystemLanguage()));
}
