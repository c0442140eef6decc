#include "app/Preferences.h"

#include "app/Warn.h"
#include "platform/native/SqlitePreferenceStore.h"

namespace {

std::unique_ptr<platform::PreferenceStore> InMemory(const std::string& why) {
    Warn(why + "; the preferences are kept in memory for this run");
    return std::make_unique<platform::MemoryPreferenceStore>();
}

std::unique_ptr<platform::PreferenceStore> OpenDefault(const FindDefaultPreferencePlace& findDefault) {
    if (!findDefault) return std::make_unique<platform::MemoryPreferenceStore>();
    const DefaultPreferencePlace place = findDefault();
    if (place.path.empty()) {
        if (place.whyNoPath.empty()) return std::make_unique<platform::MemoryPreferenceStore>();
        return InMemory(place.whyNoPath);
    }
    std::string error;
    std::unique_ptr<platform::PreferenceStore> store = platform::SqlitePreferenceStore::Open(place.path, Warn, error);
    return store ? std::move(store) : InMemory(error);
}

}  // namespace

std::unique_ptr<platform::PreferenceStore> OpenPreferences(const AppOptions& options,
                                                           const FindDefaultPreferencePlace& findDefault,
                                                           std::string& error) {
    if (!options.prefsPath) return OpenDefault(findDefault);
    return platform::SqlitePreferenceStore::Open(*options.prefsPath, Warn, error);
}
